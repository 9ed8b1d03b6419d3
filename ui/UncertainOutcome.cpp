#include "ui/UncertainOutcome.h"

#include "ui/CustomAlertView.h"

namespace UncertainOutcome {

QString text(const QString &records)
{
    return QStringLiteral("本次请求可能已送达服务器，请先到「%1」查看结果，勿重复提交").arg(records);
}

void tell(const QString &records, const std::function<void()> &askBalance, const QString &lead)
{
    const QString words = lead.isEmpty() ? text(records) : lead + QLatin1Char('\n') + text(records);
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), words, {});
    if (askBalance)
        askBalance();
}

}  // namespace UncertainOutcome
