/*
 * Words the notice for a request whose fate is unknown and shows it in the shared alert.
 */
#include "ui/UncertainOutcome.h"

#include "ui/CustomAlertView.h"

namespace UncertainOutcome {

QString text(const QString &check)
{
    return QStringLiteral("本次请求可能已送达服务器，请先%1，勿重复提交").arg(check);
}

void tell(const QString &check, const std::function<void()> &askBalance, const QString &lead,
          std::function<void()> told)
{
    // A lead of "A" gives "A", a line break and then the standard sentence.
    const QString words = lead.isEmpty() ? text(check) : lead + QLatin1Char('\n') + text(check);
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), words,
                                                       [told = std::move(told)](const QString &) {
                                                           if (told)
                                                               told();
                                                       });
    // Runs as soon as the alert has been asked for, while `told` waits for the member to close it.
    if (askBalance)
        askBalance();
}

}  // namespace UncertainOutcome
