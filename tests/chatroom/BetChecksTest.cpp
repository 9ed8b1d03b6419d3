/*
 * Tests the rules around placing a bet without any screen or server: the checks on a typed amount,
 * the quick-amount buttons, the odds texts, the cards used to follow a bet, the order's address
 * and the reading of a refusal. Most are tables of input and expected result passed to functions
 * of BetChecks, PlayModel, BetCard and BetReply. Amounts and balances go in as the text a user
 * sees, so parsing is tested along with the rules. The order test reads the finished address back
 * through QUrlQuery instead of comparing it as a string.
 */
#include "betting/PlayModel.h"
#include "chatroom/BetChecks.h"
#include "chatroom/BetOrder.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QUrlQuery>

namespace {

using Kind = BetChecks::Verdict::Kind;

// One row of the check table. A passing row has money and no text; a refused row has text and no
// money.
struct BetCase {
    const char *amount;
    DrawState state;
    // The balance as displayed, with its unit, or the "获取中..." shown in place of a number.
    const char *remain;
    Kind kind;
    const char *text;   // the pop-up's text
    const char *money;  // what the order sends
};

}  // namespace

// Minimum 10, maximum 500; the first failing check decides.
TEST(BetChecksTest, ChecksRunInOrderAndTheOrderSendsTheCheckedInteger)
{
    // The order is sealed, empty, digits, minimum, maximum, balance. Rows that break two rules pin
    // it down: "abc" on a sealed draw reports Sealed, and "0" with an unread balance reports
    // BelowMinimum. Both limits are themselves allowed, and so is a bet of the whole balance. One
    // leading plus sign or zero is accepted but not sent: "+100" and "0100" both send 100. The
    // twenty-digit amount is too large for a 64-bit integer and must still come out as above the
    // maximum.
    const BetCase cases[] = {
        {"+100", DrawState::Open, "1000 元宝", Kind::Pass, "", "100"},
        {"0100", DrawState::Open, "1000 元宝", Kind::Pass, "", "100"},
        {"10", DrawState::Open, "1000 元宝", Kind::Pass, "", "10"},
        {"500", DrawState::Open, "1000 元宝", Kind::Pass, "", "500"},
        {"300", DrawState::Open, "300.00 元宝", Kind::Pass, "", "300"},
        {"301", DrawState::Open, "300.00 元宝", Kind::Balance, "余额不足,${请前往充值}", ""},
        {"100", DrawState::Open, "获取中...", Kind::Balance, "余额不足,${请前往充值}", ""},
        {"", DrawState::Sealed, "1000 元宝", Kind::Sealed, "已封盘，停止下注", ""},
        {"abc", DrawState::Sealed, "1000 元宝", Kind::Sealed, "已封盘，停止下注", ""},
        // While the clock does not know an open issue, every bet is refused as sealed.
        {"100", DrawState::Waiting, "1000 元宝", Kind::Sealed, "已封盘，停止下注", ""},
        {"100", DrawState::SaleStopped, "1000 元宝", Kind::Sealed, "已封盘，停止下注", ""},
        {"100", DrawState::Maintenance, "1000 元宝", Kind::Sealed, "已封盘，停止下注", ""},
        {"100", DrawState::Halt, "1000 元宝", Kind::Sealed, "已封盘，停止下注", ""},
        {"", DrawState::Open, "1000 元宝", Kind::Empty, "请填写投注金额", ""},
        {"abc", DrawState::Open, "1000 元宝", Kind::NotDigits, "投注金额只能为纯数字", ""},
        {"1 0", DrawState::Open, "1000 元宝", Kind::NotDigits, "投注金额只能为纯数字", ""},
        {"-10", DrawState::Open, "1000 元宝", Kind::NotDigits, "投注金额只能为纯数字", ""},
        {"+", DrawState::Open, "1000 元宝", Kind::NotDigits, "投注金额只能为纯数字", ""},
        {"9", DrawState::Open, "1000 元宝", Kind::BelowMinimum, "单笔投注金额不能小于10元宝", ""},
        {"0", DrawState::Open, "获取中...", Kind::BelowMinimum, "单笔投注金额不能小于10元宝", ""},
        {"501", DrawState::Open, "1000 元宝", Kind::AboveMaximum, "单笔投注金额不能大于500元宝", ""},
        {"99999999999999999999", DrawState::Open, "1000 元宝", Kind::AboveMaximum, "单笔投注金额不能大于500元宝", ""},
    };
    for (const BetCase &c : cases) {
        SCOPED_TRACE(c.amount + std::string(" / ") + std::to_string(int(c.state)) + " / " + c.remain);
        const BetChecks::Verdict verdict =
            BetChecks::goTouZhu(QString::fromUtf8(c.amount), c.state,
                                QString::fromUtf8(c.remain), 10, 500);
        EXPECT_EQ(verdict.kind, c.kind);
        EXPECT_EQ(verdict.text, QString::fromUtf8(c.text));
        EXPECT_EQ(verdict.money, QString::fromUtf8(c.money));
    }
}

TEST(BetChecksTest, QuickAmounts)
{
    using Toast = BetChecks::QuickAmount::Toast;
    // The minimum is 50 in these cases. A balance of 37 does not cover it, so the field gets 37;
    // 80.50 does, so it gets 50. An unread or zero balance gives "0" and the Short toast.
    struct MinCase {
        const char *remain;
        const char *field;
        Toast toast;
    } minCases[] = {
        {"37 元宝", "37", Toast::None},
        {"80.50 元宝", "50", Toast::None},
        {"获取中...", "0", Toast::Short},
        {"0.00 元宝", "0", Toast::Short},
        {"-5 元宝", "50", Toast::None},
    };
    for (const MinCase &c : minCases) {
        SCOPED_TRACE(c.remain);
        const auto quick = BetChecks::dsMinBtnClick(QString::fromUtf8(c.remain), 50);
        EXPECT_EQ(quick.field, QString::fromUtf8(c.field));
        EXPECT_EQ(quick.toast, c.toast);
        // The toast text is filled only together with its toast.
        EXPECT_EQ(quick.toastText, c.toast == Toast::Short ? QStringLiteral("余额不足") : QString());
    }

    // Doubles the typed amount, held down by the limit of 50 and by the balance: 30 becomes 60,
    // cut to 50 with 100 at hand and to 40 with 40 at hand, while 20 becomes 40 untouched. An
    // empty amount gives no field value at all, which is not the same as "0". An unread balance
    // gives "0" without a toast.
    struct DoubleCase {
        const char *amount;
        const char *remain;
        std::optional<QString> field;
        Toast toast;
    } doubleCases[] = {
        {"30", "100 元宝", QStringLiteral("50"), Toast::None},
        {"30", "40 元宝", QStringLiteral("40"), Toast::None},
        {"20", "100 元宝", QStringLiteral("40"), Toast::None},
        {"", "100 元宝", std::nullopt, Toast::Long},
        {"0", "100 元宝", QStringLiteral("0"), Toast::Long},
        {"abc", "100 元宝", QStringLiteral("0"), Toast::Long},
        {"20", "获取中...", QStringLiteral("0"), Toast::None},
    };
    for (const DoubleCase &c : doubleCases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + c.remain);
        const auto quick = BetChecks::dsMxBtnClick(QString::fromUtf8(c.amount), QString::fromUtf8(c.remain), 50);
        EXPECT_EQ(quick.field, c.field);
        EXPECT_EQ(quick.toast, c.toast);
        EXPECT_EQ(quick.toastText, c.toast == Toast::Long ? QStringLiteral("请填写投注金额") : QString());
    }
}

TEST(BetChecksTest, OddsTextsByPageAndRulesWithoutOdds)
{
    // Numbers and numeric text are formatted alike, and odds that are null, empty or not a number
    // show "--". 9.85 gives 9.8 at one place because the nearest double lies slightly below 9.85.
    struct OddsCase {
        QJsonValue odds;
        const char *onePlace;
        const char *twoPlaces;
    } cases[] = {
        {2, "1:2.0", "1:2.00"},          {1.98, "1:2.0", "1:1.98"},   {15, "1:15.0", "1:15.00"},
        {9.85, "1:9.8", "1:9.85"},      {"9.8", "1:9.8", "1:9.80"},   {QJsonValue::Null, "1:--", "1:--"},
        {"abc", "1:--", "1:--"},         {"", "1:--", "1:--"},
    };
    for (const OddsCase &c : cases) {
        const PlayModel rule = PlayModel::withDictionary(QJsonObject{{"Odds", c.odds}});
        SCOPED_TRACE(rule.Odds().toStdString());
        EXPECT_EQ(rule.cellOddsText(1), QString::fromUtf8(c.onePlace));
        EXPECT_EQ(rule.cellOddsText(2), QString::fromUtf8(c.twoPlaces));
    }
}

TEST(BetChecksTest, FollowCardsReadOnlyWhenEveryFieldParses)
{
    // The six fields, parted by @, are the issue, bet name, amount, play id, odds and rule id, in
    // that order.
    const std::optional<BetCard> card = BetCard::parse(QStringLiteral("880001@大@100@1@2.0@11"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->issue, QStringLiteral("880001"));
    EXPECT_EQ(card->betName, QStringLiteral("大"));
    EXPECT_EQ(card->amount, 100);
    EXPECT_EQ(card->playId, 1);
    EXPECT_EQ(card->oddsText, QStringLiteral("2.0"));
    EXPECT_EQ(card->ruleId, QStringLiteral("11"));

    // Each entry differs from the accepted card in one respect, so a refusal points at one rule.
    // The comma case matters because betstr joins its parts with commas: a comma in the name would
    // shift the rule id, odds and amount that follow it.
    const char *refused[] = {
        "880001@大@100@1@2.0",             // too few fields
        "880001@大@100@1@2.0@11@x",        // too many
        "880001@大@abc@1@2.0@11",          // amount not digits
        "880001@大@0@1@2.0@11",            // nothing to bet
        "880001@大@+100@1@2.0@11",         // amount with a sign
        "880001@大@100@1x@2.0@11",         // play id
        "880001@大@100@1@2.0&money=1@11",  // odds carrying a parameter
        "880001@大,999,9.9,1@100@1@2.0@11",  // a name that rewrites betstr
        "880001@@100@1@2.0@11",            // no name
        "88 0001@大@100@1@2.0@11",         // issue
        "880001@大@100@1@2.0@11&x=1",      // rule id
        "",
    };
    for (const char *body : refused)
        EXPECT_FALSE(BetCard::parse(QString::fromUtf8(body))) << body;
}

TEST(BetChecksTest, OrderAddressEncodesEveryValue)
{
    BetOrder order;
    // The name, room and member hold &, =, + and a space, which have a meaning of their own in a
    // query. Left unencoded, the & in the name would end betstr early and add a money parameter.
    order.betName = QStringLiteral("大&money=1");
    order.ruleId = QStringLiteral("11");
    order.oddsText = QStringLiteral("2.0");
    order.money = QStringLiteral("100");
    order.lotteryID = 3;
    order.roomID = QStringLiteral("R&8");
    order.issue = QStringLiteral("880001");
    order.playId = QStringLiteral("1");
    order.memberid = QStringLiteral("10 01+");
    const QString url = order.url();
    // Takes everything after the first question mark, which is the query without the address
    // before it.
    const QUrlQuery query(url.section(u'?', 1));
    // An & that slipped through unencoded would split a value and raise the count above ten.
    EXPECT_EQ(query.queryItems().size(), 10) << url.toStdString();
    // betstr is the bet name, rule id, odds and money joined by commas; decoded, the name comes
    // back whole with its &money=1.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("betstr"), QUrl::FullyDecoded), QStringLiteral("大&money=1,11,2.0,100"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("roomid"), QUrl::FullyDecoded), QStringLiteral("R&8"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("memberid"), QUrl::FullyDecoded), QStringLiteral("10 01+"));
    // The amount is the order's own 100, not the 1 written inside the name.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("money")), QStringLiteral("100"));
    // The test sets no buy type, so the 4 comes from BetOrder itself.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("buytype")), QStringLiteral("4"));
}

TEST(BetChecksTest, RefusalTexts)
{
    // A message asking for a recharge gets that phrase wrapped in ${...}, the same marking the
    // balance check puts in its own text. The rest of the message stays as the server sent it.
    BetReply reply = BetReply::from(QJsonObject{{"flag", 0}, {"msg", QStringLiteral("余额不足，请前往充值")}});
    EXPECT_TRUE(reply.asksForRecharge());
    EXPECT_EQ(reply.refusalText(), QStringLiteral("余额不足，${请前往充值}"));
    EXPECT_FALSE(reply.refusalCarriesBalance()) << "no leftmoney leaves the balance alone";

    // A message without the phrase passes through unmarked. leftmoney is turned into text with two
    // decimals, 12.5 to "12.50", and its presence is what makes the refusal carry a balance.
    reply = BetReply::from(QJsonObject{{"flag", 0}, {"msg", QStringLiteral("本期已封盘")}, {"leftmoney", 12.5}});
    EXPECT_FALSE(reply.asksForRecharge());
    EXPECT_EQ(reply.refusalText(), QStringLiteral("本期已封盘"));
    EXPECT_EQ(reply.leftMoney, QStringLiteral("12.50"));
    EXPECT_TRUE(reply.refusalCarriesBalance());
}
