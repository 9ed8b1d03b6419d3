/*
 * Pins down the agency's pure text and parsing rules, with no server or screen involved. The
 * sub-account check takes the three typed fields and returns the first refusal, or none. The tier
 * and share models are built from JSON objects whose values may be numbers, texts or null, and the
 * tests read back the strings they make of them. Most cases sit in tables, so a new rule is
 * usually one more row.
 */
#include "agency/ShareResouseModel.h"
#include "agency/SubAccountCheck.h"
#include "agency/VipEmode.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

namespace {

using Refusal = SubAccountCheck::Refusal;

}  // namespace

// The order is: empty account, either password empty, malformed account, account equal to
// password, passwords that differ. Rows failing several checks at once fix that order, such as
// "agent01", "agent01", "other", which reports the equality and not the mismatch.
TEST(SubAccountForm, TheFirstFailingCheckInOrderNamesItsTextAndHowItShows)
{
    const Refusal noAccount{QStringLiteral("用户名不能为空")};
    const Refusal noPassword{QStringLiteral("密码不能为空")};
    // Only this refusal names its way of showing; the other four take the type's default.
    const Refusal badAccount{QStringLiteral("账号需要6~12位字母或数字"), Refusal::Shown::Alert};
    const Refusal sameAsPassword{QStringLiteral("账号与密码不能相同")};
    const Refusal mismatch{QStringLiteral("密码不一致")};
    struct Case {
        QString account, password, password2;
        std::optional<Refusal> refusal;
    };
    // Lengths are tested on both sides of each limit: 5 and 13 characters are refused, 6 and 12
    // pass. Three blanks count as a bad account, so nothing is trimmed before the empty check. The
    // trailing newline matters because a pattern ending in $ can match just before it. AGENT01 as
    // password for agent01 passes, so that comparison respects case.
    const QList<Case> cases{
        {"", "", "", noAccount},
        {"agent01", "", "", noPassword},
        {"agent01", "secret", "", noPassword},
        {"agent01", "", "secret", noPassword},
        {"abcde", "secret", "secret", badAccount},
        {"abcdefghijklm", "secret", "secret", badAccount},
        {"agent_01", "secret", "secret", badAccount},
        {"agent 01", "secret", "secret", badAccount},
        {"代理账号一二三", "secret", "secret", badAccount},
        {"agent01\n", "secret", "secret", badAccount},
        {"\u212Aelvin01", "secret", "secret", badAccount},  // the Kelvin sign folds to "k"
        {"\u017Fecret01", "secret", "secret", badAccount},  // the long s folds to "s"
        {" ", " ", " ", badAccount},
        {"agent01", "agent01", "other", sameAsPassword},
        {"agent01", "secret", "Secret", mismatch},
        {"AbCdEf", "secret", "secret", std::nullopt},
        {"123456789012", "a&b=c", "a&b=c", std::nullopt},
        {"agent01", "AGENT01", "AGENT01", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SubAccountCheck::firstRefusal(c.account, c.password, c.password2), c.refusal)
            << c.account.toStdString() << " / " << c.password.toStdString() << " / " << c.password2.toStdString();
}

TEST(VipRows, TierBoundsPrintInSinglePrecisionAsWholeNumbers)
{
    struct Case {
        QJsonValue start, end;
        QString shown;
    };
    // Halves go to the even neighbour, so 1.5 and 2.5 both print 2. A float near 100 million can
    // only hold multiples of 8, which turns 99999999.5 into 100000000. Null and "abc" count as 0,
    // and "12abc" keeps its leading 12.
    const QList<Case> cases{
        {500, 1000, "500-1000"},
        {"500", "1000", "500-1000"},
        {0, 10000.6, "0-10001"},
        {"10000.4", "99999999.5", "10000-100000000"},
        {1.5, 2.5, "2-2"},
        {QJsonValue(), "abc", "0-0"},
        {-20.7, "12abc", "-21-12"},
    };
    for (const Case &c : cases) {
        const VipEmode tier = VipEmode::withDictionary(QJsonObject{{"start_money", c.start}, {"end_money", c.end}});
        EXPECT_EQ(tier.moneyRange(), c.shown) << c.shown.toStdString();
    }
}

TEST(VipRows, AStatusBelowZeroIsNotMetAndEverythingElseIs)
{
    // The status acts as a whole number: "-3x" is read as -3 and is not met, while -0.5 loses its
    // fraction, becomes 0 and is met. Missing or unreadable values also count as 0.
    const QList<std::pair<QJsonValue, QString>> cases{
        {-1, "未满足"}, {"-1", "未满足"}, {"-3x", "未满足"}, {0, "满足"}, {1, "满足"},
        {"", "满足"},   {QJsonValue(), "满足"}, {"abc", "满足"}, {-0.5, "满足"},
    };
    for (const auto &[status, shown] : cases)
        EXPECT_EQ(VipEmode::withDictionary(QJsonObject{{"userstatus", status}}).conditionText(), shown)
            << QJsonObject{{"s", status}}.value("s").toVariant().toString().toStdString();
}

TEST(VipRows, FieldsAreFilledByKeyAsText)
{
    // Keys are matched by exact case: "id" fills ID(), while "ID" is ignored along with unknown
    // keys. Numbers become text and null becomes an empty string.
    const VipEmode row = VipEmode::withDictionary(QJsonObject{{"id", 7},
                                                              {"nick_name", "小明"},
                                                              {"price", 12.5},
                                                              {"userlevel", "VIP2"},
                                                              {"rate", "1.5%"},
                                                              {"name", QJsonValue()},
                                                              {"ID", "ignored"},
                                                              {"other", "ignored"}});
    EXPECT_EQ(row.ID(), "7");
    EXPECT_EQ(row.nick_name(), "小明");
    EXPECT_EQ(row.price(), "12.5");
    EXPECT_EQ(row.userlevel(), "VIP2");
    EXPECT_EQ(row.rate(), "1.5%");
    EXPECT_TRUE(row.name().isEmpty());
}

TEST(ShareContent, ReadsTheTopLevelOfTheReplyNotItsResult)
{
    // The null imgurl beside a filled one inside result shows that the model does not fall back to
    // the nested object.
    const ShareResouseModel model(QJsonObject{{"flag", 1},
                                              {"imgurl", QJsonValue()},
                                              {"intro", "来玩吧"},
                                              {"shareurl", "http://127.0.0.1:8888/r/1"},
                                              {"title", 28},
                                              {"result", QJsonObject{{"imgurl", "http://elsewhere/x.png"}}}});
    EXPECT_TRUE(model.imgurl.isEmpty());
    EXPECT_EQ(model.intro, "来玩吧");
    EXPECT_EQ(model.shareurl, "http://127.0.0.1:8888/r/1");
    EXPECT_EQ(model.title, "28");
}
