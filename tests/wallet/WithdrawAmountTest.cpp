#include "wallet/WithdrawAmount.h"

#include <gtest/gtest.h>

TEST(WithdrawAmountTest, TheFilterCapsTheDigitsAtTheRoundedBalanceAndCutsToItsFloor)
{
    const struct {
        const char *balance;
        const char *typed;
        const char *kept;
    } cases[] = {
        {"1234.56", "99999", "1234"},   // five characters against "1235": the floor
        {"1234.56", "9999", "9999"},    // as many digits as the balance: kept, though larger
        {"1234.56", "12.5", ""},        // not digits only: emptied
        {"1234.56", "1a", ""},
        {"1234.56", " 100", ""},
        {"0", "1", "1"},                // before the balance: one digit stays,
        {"0", "12", "0"},               // a second one turns the field into 0
        {"999.5", "1000", "1000"},      // rounds to 1000: four digits fit, the floor is 999
        {"999.5", "10000", "999"},
        {"99.4", "100", "99"},          // rounds to 99: three digits do not fit
        // Beyond what a float holds exactly: 16777217 is no float, nor is 123456789012345678.
        {"16777217.5", "999999999", "16777217"},
        {"123456789012345678.99", "9999999999999999999", "123456789012345678"},
        {"1e3", "12345", "1000"},       // a number the server wrote with an exponent
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.balance) + " / " + c.typed);
        EXPECT_EQ(WithdrawAmount::filtered(QString::fromUtf8(c.typed), ExactBalance::fromText(QString::fromUtf8(c.balance))),
                  QString::fromUtf8(c.kept));
    }
}

TEST(WithdrawAmountTest, LeavingTheFieldWarnsOnlyAboveAKnownBalanceComparedExactly)
{
    const struct {
        const char *balance;
        const char *amount;
        bool warns;
    } cases[] = {
        {"1234.56", "9999", true},
        {"1234.56", "1234", false},
        {"1234.56", "1235", true},
        {"1234", "1234", false},
        {"0", "99999", false},  // no balance yet: no warning
        {"16777217", "16777218", true},  // a float would call the two equal
        {"16777217.5", "16777217", false},
        {"1234.56", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.balance) + " / " + c.amount);
        EXPECT_EQ(WithdrawAmount::exceedsBalance(QString::fromUtf8(c.amount), ExactBalance::fromText(QString::fromUtf8(c.balance))),
                  c.warns);
    }
}

TEST(WithdrawAmountTest, TheConfirmLadderStopsAtTheFirstFailingCheck)
{
    const struct {
        bool cardBound;
        const char *amount;
        const char *refusal;
    } cases[] = {
        {false, "", "请先添加银行卡"},  // before any amount check
        {false, "500", "请先添加银行卡"},
        {true, "", "请输入提现金额"},
        {true, "100.5", "取款金额请为整数"},
        {true, "99", "最低提现金额为100元宝"},
        {true, "0", "最低提现金额为100元宝"},
        {true, "0099", "最低提现金额为100元宝"},
        {true, "100", ""},
        {true, "00100", ""},
        {true, "99999999999999999999", ""},  // no integer overflow turns it small
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cardBound ? "card, " : "no card, ") + c.amount);
        EXPECT_EQ(WithdrawAmount::refusal(c.cardBound, QString::fromUtf8(c.amount)), QString::fromUtf8(c.refusal));
    }
}
