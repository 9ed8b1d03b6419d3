/*
 * Collects the facts for the withdrawal gate from separate requests and runs the gate when the
 * withdraw item is tapped. Each reply fills its own field, so the facts may be partly unset when
 * the gate reads them.
 */
#include "lobby/MenuGate.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/TabBarRoot.h"
#include "wallet/WalletApi.h"
#include "wallet/WithdrawalGateRefusal.h"
#include "wallet/withdrawCashVC.h"

#include <QJsonObject>

namespace MenuGate {

namespace {

void askFact(AFHttpRequestManager *http, QObject *context, const QString &url, const QString &key,
             std::optional<QString> &fact)
{
    // The handler writes through a reference when the reply comes, so the facts must live as long
    // as `context`. No failure handler is given: a failed request leaves the fact as it was.
    http->httpGetManager(
        url, {}, context,
        [&fact, key](const QJsonValue &reply) { fact = WithdrawalGate::factOf(reply.toObject().value(key)); }, {});
}

}  // namespace

void askCardAndPasswordFlags(AFHttpRequestManager *http, QObject *context, WithdrawalGate::Facts &facts)
{
    askFact(http, context, WalletApi::bankCardState(), QStringLiteral("flag"), facts.bankFlag);
    askFact(http, context, WalletApi::payPasswordState(), QStringLiteral("flag"), facts.passwordFlag);
}

void askPhoneState(AFHttpRequestManager *http, QObject *context, WithdrawalGate::Facts &facts)
{
    askFact(http, context, WalletApi::telephoneState(), QStringLiteral("state"), facts.setPhone);
}

bool withdraw(const WithdrawalGate::Facts &facts)
{
    if (WithdrawalGate::refuse(facts, WithdrawalGate::Copy::Menus, TabBarRoot::rootNavigation()))
        return false;
    TabBarRoot::push(new withdrawCashVC);
    return true;
}

}  // namespace MenuGate
