/*
 * Checks which of the phone, password and card steps stops a withdrawal, and with what text. The
 * first test crosses the reply shapes with the texts of each copy: factFrom() turns a reply into a
 * fact, and WithdrawalGate::check() answers with a refusal or with nothing. The second sets
 * several facts at once to pin down the order of the steps and where the checking ends.
 */
#include "wallet/WithdrawalGate.h"

#include <gtest/gtest.h>

#include <QJsonObject>

using WithdrawalGate::Copy;
using WithdrawalGate::Facts;
using WithdrawalGate::Step;

namespace {

// One reply as the server may send it, and whether it lets each step pass.
struct ReplyCase {
    const char *name;
    std::optional<QJsonObject> reply;  // none: no reply has arrived yet
    bool phonePasses;
    bool flagPasses;  // the password and the card step
};

// The two keys read in opposite ways: a state of 0 passes the phone step, while a flag of 0
// refuses. Number and text must give the same result. No reply at all passes, but a reply without
// the key refuses.
const ReplyCase replyCases[] = {
    {"absent", std::nullopt, true, true},
    {"number 0", QJsonObject{{"state", 0}, {"flag", 0}}, true, false},
    {"text 0", QJsonObject{{"state", "0"}, {"flag", "0"}}, true, false},
    {"text 1", QJsonObject{{"state", "1"}, {"flag", "1"}}, false, true},
    {"number 1", QJsonObject{{"state", 1}, {"flag", 1}}, false, true},
    {"missing key", QJsonObject{{"msg", "ok"}}, false, false},
    {"dropped sign-in -2", QJsonObject{{"state", "-2"}, {"flag", "-2"}}, false, false},
};

std::optional<QString> factFrom(const ReplyCase &reply, const char *key)
{
    if (!reply.reply)
        return std::nullopt;
    // For a missing key value() gives an undefined JSON value. factOf() must still make a fact of
    // it, since an empty optional would count as no reply and pass.
    return WithdrawalGate::factOf(reply.reply->value(QLatin1String(key)));
}

struct StepText {
    Copy copy;
    Step step;
    QString text;
    QString butType;
};

// The wording belongs to the copy: Menus words the password and card texts differently from
// WalletHome, and only its card refusal carries a butType. Settings has no card row.
const StepText stepTexts[] = {
    {Copy::WalletHome, Step::Phone, "为了您的资金安全，请绑定手机号", ""},
    {Copy::WalletHome, Step::Password, "请先设置提现密码", ""},
    {Copy::WalletHome, Step::Card, "请先绑定银行卡", ""},
    {Copy::Settings, Step::Phone, "为了您的资金安全，请绑定手机号", ""},
    {Copy::Settings, Step::Password, "请先设置提现密码", ""},
    {Copy::Menus, Step::Phone, "为了您的资金安全，请绑定手机号", ""},
    {Copy::Menus, Step::Password, "请设置提现密码", ""},
    {Copy::Menus, Step::Card, "请绑定银行卡", "1"},
};

}  // namespace

TEST(WithdrawalGateTest, EachFactPassesOnlyWhenAbsentOrItsPassingValueInEveryCopy)
{
    for (const StepText &expected : stepTexts) {
        for (const ReplyCase &reply : replyCases) {
            SCOPED_TRACE(QStringLiteral("%1, step %2, copy %3")
                             .arg(QLatin1String(reply.name))
                             .arg(int(expected.step))
                             .arg(int(expected.copy))
                             .toStdString());
            Facts facts;  // the other two steps pass while absent
            bool passes = reply.flagPasses;
            if (expected.step == Step::Phone) {
                facts.setPhone = factFrom(reply, "state");
                passes = reply.phonePasses;
            } else if (expected.step == Step::Password) {
                facts.passwordFlag = factFrom(reply, "flag");
            } else {
                facts.bankFlag = factFrom(reply, "flag");
            }
            const auto refusal = WithdrawalGate::check(facts, expected.copy);
            ASSERT_EQ(refusal.has_value(), !passes);
            if (!refusal)
                continue;
            EXPECT_EQ(refusal->step, expected.step);
            EXPECT_EQ(refusal->text, expected.text);
            EXPECT_EQ(refusal->butType, expected.butType);
        }
    }
}

TEST(WithdrawalGateTest, OnlyTheFirstRefusalCountsAndStepsPastTheLastAreNotRun)
{
    // The values follow the order phone, password, card, so "1" refuses in the first place and "0"
    // in the other two.
    const Facts allRefuse{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")};
    EXPECT_EQ(WithdrawalGate::check(allRefuse, Copy::WalletHome)->step, Step::Phone);

    const Facts phoneBound{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    EXPECT_EQ(WithdrawalGate::check(phoneBound, Copy::WalletHome)->step, Step::Password);
    // The third argument names the last step to run: the password flag of "0" would refuse, but it
    // lies past Phone.
    EXPECT_FALSE(WithdrawalGate::check(phoneBound, Copy::Settings, Step::Phone));

    const Facts noCard{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")};
    EXPECT_EQ(WithdrawalGate::check(noCard, Copy::Menus)->step, Step::Card);
    EXPECT_FALSE(WithdrawalGate::check(noCard, Copy::Settings, Step::Password));
}
