#pragma once
#include <QString>
#include <functional>

// A request that changes money or an account failed in transport: it may
// still have reached the server. The member is told so and where to see
// whether it did, the balance is asked again when it may have moved, and the
// button comes back only once the member has closed the notice, so that a
// second press is a choice and not a guess.
namespace UncertainOutcome {

// Where each request's outcome shows, as the member reaches it; each follows "请先".
inline const QString accountRecords = QStringLiteral("到「我的 › 帐变记录」查看结果");  // withdrawal, recharge order
inline const QString transferRecords = QStringLiteral("到「充值 › 查看记录」查看结果");  // transfer reports
inline const QString betRecords = QStringLiteral("到「投注记录」查看结果");
inline const QString bankCard = QStringLiteral("到「设置 › 银行卡」查看结果");
inline const QString loginPassword = QStringLiteral("用新密码重新登录确认结果");
inline const QString withdrawalPassword = QStringLiteral("用新提现密码提现确认结果");
inline const QString phoneBinding = QStringLiteral("重新登录后到「设置 › 手机绑定」查看结果");
inline const QString profile = QStringLiteral("重新登录后到「我的」查看昵称与签名");
inline const QString agentsMembers = QStringLiteral("到「代理后台 › 用户信息」查看结果");
inline const QString newAccount = QStringLiteral("用新帐号登录确认结果");

// What the member reads: the request may have arrived; `check` says where to see it.
QString text(const QString &check);
// Shows text(check) in the app's pop-up, after `lead` (the screen's own words
// for the failure) when there is one; runs `askBalance` when given, and
// `told` once the member has closed the pop-up.
void tell(const QString &check, const std::function<void()> &askBalance, const QString &lead = {},
          std::function<void()> told = {});

}  // namespace UncertainOutcome
