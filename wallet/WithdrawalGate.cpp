/*
 * Turns the stored facts into the first refusal, if there is one. The passing values differ: the
 * phone fact passes on "0", the other two on "1".
 */
#include "wallet/WithdrawalGate.h"

#include "platform/core/Strings.h"

namespace WithdrawalGate {

namespace {

bool passes(const std::optional<QString> &fact, const QString &passing)
{
    return !fact || *fact == passing;
}

Refusal refusalOf(Step step, Copy copy)
{
    const bool menus = copy == Copy::Menus;
    switch (step) {
    case Step::Phone:
        return {step, QStringLiteral("为了您的资金安全，请绑定手机号"), {}};
    case Step::Password:
        return {step, menus ? QStringLiteral("请设置提现密码") : QStringLiteral("请先设置提现密码"), {}};
    case Step::Card:
        break;
    }
    // Only the card step gets here; the other two have returned from the switch.
    if (menus)
        return {step, QStringLiteral("请绑定银行卡"), QStringLiteral("1")};
    return {step, QStringLiteral("请先绑定银行卡"), {}};
}

}  // namespace

QString factOf(const QJsonValue &replyValue)
{
    return Strings::textForm(replyValue);
}

std::optional<Refusal> check(const Facts &facts, Copy copy, Step lastStep)
{
    // The facts are held by reference, so this table must not outlive `facts`.
    const struct {
        Step step;
        const std::optional<QString> &fact;
        QString passing;
    } steps[] = {
        {Step::Phone, facts.setPhone, QStringLiteral("0")},
        {Step::Password, facts.passwordFlag, QStringLiteral("1")},
        {Step::Card, facts.bankFlag, QStringLiteral("1")},
    };
    for (const auto &step : steps) {
        if (!passes(step.fact, step.passing))
            return refusalOf(step.step, copy);
        // Stops after the last wanted step has been tested itself: with Step::Password the bank
        // fact is never read.
        if (step.step == lastStep)
            break;
    }
    return std::nullopt;
}

}  // namespace WithdrawalGate
