#pragma once
#include <QString>
#include <functional>

// A request that moves money failed in transport: it may still have reached
// the server. The member is told so and where to look, and the balance is
// asked again, so that a second press is a choice and not a guess.
namespace UncertainOutcome {

// Where to look for each kind of request.
inline const QString withdrawalRecords = QStringLiteral("提现记录");
inline const QString rechargeRecords = QStringLiteral("充值记录");
inline const QString betRecords = QStringLiteral("投注记录");

// What the member reads: the request may have arrived; check `records` first.
QString text(const QString &records);
// Shows text(records) in the app's pop-up, after `lead` (the screen's own
// words for the failure) when there is one, and runs `askBalance` when given.
void tell(const QString &records, const std::function<void()> &askBalance, const QString &lead = {});

}  // namespace UncertainOutcome
