#include "agency/SubAccountCheck.h"

#include <QRegularExpression>

namespace SubAccountCheck {

std::optional<Refusal> firstRefusal(const QString &account, const QString &password, const QString &password2)
{
    // ASCII letters and digits only: a case-blind match would let the Kelvin sign pass as "k".
    static const QRegularExpression accountPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{6,12}")));
    if (account.isEmpty())
        return Refusal{QStringLiteral("用户名不能为空")};
    if (password.isEmpty() || password2.isEmpty())
        return Refusal{QStringLiteral("密码不能为空")};
    if (!accountPattern.match(account).hasMatch())
        return Refusal{QStringLiteral("账号需要6~12位字母或数字"), Refusal::Shown::Alert};
    if (account == password)
        return Refusal{QStringLiteral("账号与密码不能相同")};
    if (password != password2)
        return Refusal{QStringLiteral("密码不一致")};
    return std::nullopt;
}

}  // namespace SubAccountCheck
