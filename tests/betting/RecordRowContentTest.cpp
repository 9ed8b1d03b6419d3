/*
 * Checks how one betting record becomes the texts, tones and highlighted ranges of a list row,
 * without creating a view. Each test builds a model from JSON, passes it to withModel() and
 * compares the fields of the content it returns. The first test goes through a complete won bet,
 * the table varies kind, outcome and odd amounts, and the last one covers records with next to
 * nothing in them.
 */
#include "betting/RecordRowContent.h"

#include <gtest/gtest.h>

#include <QJsonObject>

// How a failed expectation prints a label's content (found by argument lookup).
void PrintTo(const RecordText &text, std::ostream *out)
{
    *out << '"' << text.text.toStdString() << "\" tone " << int(text.tone);
    // Prints start and length, so a highlight of one character at position 6 reads "6+1".
    if (text.highlight)
        *out << " highlight " << text.highlight->location << '+' << text.highlight->length;
}

namespace {

// An empty optional: no part of the text is highlighted.
const std::optional<TextRange> none;
// Position and length count UTF-16 units, as QString does.
std::optional<TextRange> at(int position, int length) { return TextRange{position, length}; }

// The sum is always 6, which suits the 1,2,3 and 2,2,2 used below. Name, issue, stake and time are
// left out because the table does not check them.
ResultModel record(const QString &playId, const QString &betStr, const QString &bonus, const QString &status,
                   const QString &realResult, const QString &realWin)
{
    return ResultModel::withDictionary(QJsonObject{{"PlayId", playId},
                                                   {"Bet_str", betStr},
                                                   {"Bonus", bonus},
                                                   {"Order_Status", status},
                                                   {"RealResult", realResult},
                                                   {"SumValue", "6"},
                                                   {"RealWin", realWin}});
}

}  // namespace

TEST(RecordRowContentTest, ASettledWinningBet)
{
    // Here stake, bonus and status are JSON numbers, while the table below sends texts; both forms
    // must be read.
    const RecordRowContent row = RecordRowContent::withModel(ResultModel::withDictionary(QJsonObject{
        {"LotteryName", "北京28"}, {"Issue", 2019001}, {"Money", 10}, {"Bonus", 19.6},
        {"Bet_Time", "2019-01-02 12:30:00"}, {"Bet_str", "大,12,1.98,10"}, {"Order_Status", 3}, {"PlayId", "7"},
        {"RealResult", "8,8,7"}, {"SumValue", "23"}, {"RealWin", "大,单,大单,极大"}}));
    EXPECT_EQ(row.touzhuLX, QStringLiteral("大"));
    EXPECT_EQ(row.leixingInt, 1);
    EXPECT_EQ(row.qishuLab, QStringLiteral("北京28 -- 2019001 期"));
    // Two names mislead: orderTime holds the stake, and tureTime the time of the bet with the
    // first two digits of the year cut off.
    EXPECT_EQ(row.orderTime, QStringLiteral("10 元宝"));
    EXPECT_EQ(row.tureTime, QStringLiteral("19-01-02 12:30:00"));
    EXPECT_EQ(row.winnerPaid, QStringLiteral("19.6 元宝"));
    // The name stands twice in this text, at 0 and inside the brackets at 6; the one in the
    // brackets is marked. In the classes the first match is marked, at 0.
    EXPECT_EQ(row.leixingLab, (RecordText{QStringLiteral("大小单双 (大)"), RecordTone::Normal, at(6, 1)}));
    // No value means that the row keeps the caption of its own layout. A number bet gives one
    // instead, as the table shows.
    EXPECT_EQ(row.touzhuLAB, std::nullopt);
    EXPECT_EQ(row.resultLab, (RecordText{QStringLiteral("8 + 8 + 7 = 23"), RecordTone::Normal, none}));
    EXPECT_EQ(row.tureLleiText, (RecordText{QStringLiteral("大,单,大单,极大"), RecordTone::Normal, at(0, 1)}));
    // Profit is whole bonus minus stake: 19.6 counts as 19, and 19 - 10 = 9. The paid amount above
    // keeps its decimals.
    EXPECT_EQ(row.profitLoss, (RecordText{QStringLiteral("+9 元宝"), RecordTone::Red, none}));
    EXPECT_TRUE(row.profitLossShown);
}

TEST(RecordRowContentTest, KindsWinsLossesAndStates)
{
    struct Case {
        const char *what;
        ResultModel model;
        const char *kindText;
        std::optional<TextRange> kindHighlight;
        RecordText result;
        RecordText classes;
        RecordText profitLoss;
        bool profitLossShown;
        std::optional<QString> caption;
    };
    // While a bet waits, both the numbers and the classes are replaced by this same red text.
    const RecordText waiting{QStringLiteral("等待开奖"), RecordTone::Red, none};
    const RecordText sumOf123{QStringLiteral("1 + 2 + 3 = 6"), RecordTone::Normal, none};
    const auto classes = [](const char *text, std::optional<TextRange> highlight = {}) {
        return RecordText{QString::fromUtf8(text), RecordTone::Normal, highlight};
    };
    // Red is for a profit above 0, green for 0 and below, so even money is green "0" without a
    // plus sign and without highlights.
    const auto red = [](const char *text) { return RecordText{QString::fromUtf8(text), RecordTone::Red, none}; };
    const auto green = [](const char *text) { return RecordText{QString::fromUtf8(text), RecordTone::Green, none}; };
    const RecordText cancelled{QStringLiteral("已撤单"), RecordTone::Grey, none};
    const std::optional<QString> layoutCaption;
    const std::optional<QString> numberCaption = QStringLiteral("投注号码");

    // The bet text is a comma list whose first part is the name and whose fourth is the stake.
    // Kinds 1 and 7 are size bets, 2 and 8 numbers, 3 and 9 specials; another kind leaves the
    // label empty but still gets its profit. Highlights need a profit above 0 and a name found in
    // the text: 13 is marked in its label at 5 but not in classes that lack it. The emoji takes
    // two units, which moves 大 to 2.
    const Case cases[] = {
        {"size bet lost", record("1", "小,2,1.98,10", "0", "3", "1,2,3", "小,双,小双,红"), "大小单双 (小)", none,
         sumOf123, classes("小,双,小双,红"), green("-10 元宝"), true, layoutCaption},
        {"even money", record("1", "小,2,1.98,10", "10", "3", "1,2,3", "小,双"), "大小单双 (小)", none, sumOf123,
         classes("小,双"), green("0 元宝"), true, layoutCaption},
        {"size bet, first bracketed name", record("7", "双,2,1.98,10", "20", "3", "1,2,3", "小,双,小双"),
         "大小单双 (双)", at(6, 1), sumOf123, classes("小,双,小双", at(2, 1)), red("+10 元宝"), true, layoutCaption},
        {"two-digit number won", record("8", "13,30,9.8,10", "98", "3", "1,2,3", "小,单,小单"), "猜数字 (13)",
         at(5, 2), sumOf123, classes("小,单,小单"), red("+88 元宝"), true, numberCaption},
        {"one-digit number won", record("2", "6,30,9.8,10", "98", "3", "1,2,3", "小,双,6"), "猜数字 (6)", at(5, 1),
         sumOf123, classes("小,双,6", at(4, 1)), red("+88 元宝"), true, numberCaption},
        {"number lost", record("8", "13,30,9.8,10", "0", "3", "1,2,3", "小,双"), "猜数字 (13)", none, sumOf123,
         classes("小,双"), green("-10 元宝"), true, numberCaption},
        {"special won", record("9", "豹子,40,50,10", "500", "3", "2,2,2", "小,双,小双,红,豹子"), "特殊玩法 (豹子)",
         at(6, 2), RecordText{QStringLiteral("2 + 2 + 2 = 6"), RecordTone::Normal, none},
         classes("小,双,小双,红,豹子", at(9, 2)), red("+490 元宝"), true, layoutCaption},
        {"special name not in the classes", record("3", "蓝,40,3,10", "30", "3", "1,2,3", "小,双"),
         "特殊玩法 (蓝)", at(6, 1), sumOf123, classes("小,双"), red("+20 元宝"), true, layoutCaption},
        {"unknown kind won", record("4", "大,2,1.98,10", "20", "3", "1,2,3", "大,双"), "", none, sumOf123,
         classes("大,双"), red("+10 元宝"), true, layoutCaption},
        {"positions count UTF-16 units", record("7", "大,2,1.98,10", "20", "3", "1,2,3", "😀大,单"), "大小单双 (大)",
         at(6, 1), sumOf123, classes("😀大,单", at(2, 1)), red("+10 元宝"), true, layoutCaption},
        {"waiting (1)", record("7", "大,2,1.98,10", "0", "1", "1,2,3", "小,双"), "大小单双 (大)", none, waiting,
         waiting, green("-10 元宝"), false, layoutCaption},
        {"waiting (2)", record("7", "大,2,1.98,10", "0", "2", "", ""), "大小单双 (大)", none, waiting, waiting,
         green("-10 元宝"), false, layoutCaption},
        {"settled without numbers", record("7", "大,2,1.98,10", "0", "3", "", "大"), "大小单双 (大)", none, waiting,
         waiting, green("-10 元宝"), false, layoutCaption},
        {"cancelled with numbers", record("7", "大,2,1.98,10", "0", "-1", "1,2,3", "小,双"), "大小单双 (大)", none,
         sumOf123, classes("小,双"), cancelled, true, layoutCaption},
        {"cancelled before the draw", record("7", "大,2,1.98,10", "10", "-1", "", ""), "大小单双 (大)", none,
         waiting, waiting, cancelled, true, layoutCaption},
        {"amount missing from the bet", record("7", "大,2", "5", "3", "1,2,3", "大"), "大小单双 (大)", at(6, 1),
         sumOf123, classes("大", at(0, 1)), red("+5 元宝"), true, layoutCaption},
        {"no bet at all", record("7", "", "5", "3", "1,2,3", "大"), "大小单双 ()", none, sumOf123, classes("大"),
         red("+5 元宝"), true, layoutCaption},
        {"whole numbers of odd texts", record("7", "大,2,1.98,+3", " 12.9", "3", "1,2,3", "大"), "大小单双 (大)",
         at(6, 1), sumOf123, classes("大", at(0, 1)), red("+9 元宝"), true, layoutCaption},
        {"texts without digits count 0", record("1", "大,2,1.98,abc", "-5", "3", "1,2,3", "大"), "大小单双 (大)",
         none, sumOf123, classes("大"), green("-5 元宝"), true, layoutCaption},
        {"held in 32 bits", record("1", "大,2,1.98,-10", "99999999999", "3", "1,2,3", "小"), "大小单双 (大)",
         at(6, 1), sumOf123, classes("小"), red("+2147483647 元宝"), true, layoutCaption},
    };
    // Amounts are read leniently: a stake that is absent or has no digits counts as 0, "+3" as 3
    // and " 12.9" as 12, giving +9. The bonus of 99999999999 is held at 2147483647, and a stake of
    // -10 does not carry the profit beyond that. An empty name gives "()" and no highlight even on
    // a win.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RecordRowContent row = RecordRowContent::withModel(c.model);
        EXPECT_EQ(row.leixingLab, (RecordText{QString::fromUtf8(c.kindText), RecordTone::Normal, c.kindHighlight}));
        EXPECT_EQ(row.resultLab, c.result);
        EXPECT_EQ(row.tureLleiText, c.classes);
        EXPECT_EQ(row.profitLoss, c.profitLoss);
        // The profit text is worked out for a waiting bet too (0 - 10 = -10), so the flag decides
        // whether it may be seen. Cancelled bets show their own grey text, with or without drawn
        // numbers.
        EXPECT_EQ(row.profitLossShown, c.profitLossShown);
        EXPECT_EQ(row.touzhuLAB, c.caption);
    }
}

// The fixed words stay around the empty values, and a record without status or numbers counts as
// waiting.
TEST(RecordRowContentTest, AnEmptyRecordShowsAWaitingRow)
{
    const RecordRowContent row = RecordRowContent::withModel(ResultModel());
    EXPECT_EQ(row.touzhuLX, QString());
    EXPECT_EQ(row.leixingInt, 0);
    EXPECT_EQ(row.qishuLab, QStringLiteral(" --  期"));
    EXPECT_EQ(row.orderTime, QStringLiteral(" 元宝"));
    EXPECT_EQ(row.tureTime, QString());
    EXPECT_EQ(row.leixingLab.text, QString());
    EXPECT_EQ(row.resultLab.text, QStringLiteral("等待开奖"));
    EXPECT_FALSE(row.profitLossShown);

    // A time shorter than the two characters that are cut off must give an empty text.
    const RecordRowContent shortTime =
        RecordRowContent::withModel(ResultModel::withDictionary(QJsonObject{{"Bet_Time", "2"}}));
    EXPECT_EQ(shortTime.tureTime, QString());
}
