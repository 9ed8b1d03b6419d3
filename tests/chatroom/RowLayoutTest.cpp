/*
 * Checks the geometry, texts and badges of the chat room's rows by building them with RowBuilder
 * and comparing the numbers, with no window or real font involved. FixedMeasurer stands in for
 * text measuring, so each expected size follows from the character count and point size by hand. A
 * test makes a builder from a measurer, the 375-point screen width and a lottery number, asks it
 * for one kind of row, and reads the frames of the result. The builder sees changes made to the
 * measurer's lineHeight after it was built, which the bubble test uses to go through several
 * heights with one builder.
 */
#include "chatroom/RowBuilder.h"

#include <gtest/gtest.h>

namespace {

// Every character is half the point size wide; a line is 1.2 point sizes
// high, or `lineHeight` when set; texts wrap at the width given.
class FixedMeasurer : public TextMeasurer {
public:
    // 0 means the height follows the point size, so 13.5-point text has 16.2-point lines; tests
    // set it to push a row past a chosen limit.
    qreal lineHeight = 0;
    qreal width(const QString &text, qreal pointSize) const override { return text.size() * pointSize / 2; }
    QSizeF size(const QString &text, qreal pointSize, qreal wrapWidth) const override
    {
        // Empty text takes no height at all rather than one blank line, so a row built from it
        // falls back on its own minimum sizes.
        if (text.isEmpty())
            return {0, 0};
        // Lines are counted by rounding up: 27 points of text in a width of 26 take two lines, and
        // the reported width is then cut to 26.
        const qreal full = width(text, pointSize);
        const int lines = wrapWidth > 0 ? int(std::ceil(full / wrapWidth)) : 1;
        return {qMin(full, wrapWidth), lines * (lineHeight > 0 ? lineHeight : pointSize * 1.2)};
    }
};

constexpr qreal screenWidth = 375;

// The date is midnight UTC of 2019-01-01, expected as 08:00 in the rows. The grade is empty unless
// given, which is how the badge test gets a member without one.
MessageModel sender(const QString &grade = {})
{
    MessageModel model;
    model.setMessageFrom(QStringLiteral("老王"));
    model.setMessageMemberID(QStringLiteral("10002"));
    model.setMessageDate(QStringLiteral("1546300800"));
    model.setUserGrade(grade);
    return model;
}

}  // namespace

TEST(RowLayoutTest, TextBubbleHeights)
{
    // The builder is made once and the loop below changes only the measurer, so the measurer has
    // to outlive the builder.
    FixedMeasurer measurer;
    const RowBuilder rows(measurer, screenWidth, 1);
    // Own rows are the text view, at least 30 high and cut to whole points, plus 56: 26.2 becomes
    // 30 and gives 86, 40.6 becomes 40 and gives 96. Other members' rows add 4 more and are at
    // least 75 high: 4 + 10 + 4 + 56 is 74, raised to 75.
    struct Case {
        const char *what;
        qreal lineHeight;
        bool own;
        qreal height;
    } cases[] = {
        {"own, text view at most 30 high", 16.2, true, 86},  // 16.2 + 10 = 26.2
        {"own, text view 40.6 high", 30.6, true, 96},         // whole part 40 + 56
        {"other's, short: raised to 75", 4, false, 75},
        {"other's, two lines", 60, false, 60 + 10 + 4 + 56},
    };
    for (const Case &c : cases) {
        measurer.lineHeight = c.lineHeight;
        const RoomRow row = rows.bubbleView(QStringLiteral("你好"), c.own, sender(), QStringLiteral("5"));
        EXPECT_DOUBLE_EQ(row.height(), c.height) << c.what;
    }

    // Back to heights by point size, since the loop left 60 behind.
    measurer.lineHeight = 0;
    const RoomRow one = rows.bubbleView(QStringLiteral("a"), true, sender(), {});
    EXPECT_DOUBLE_EQ(one.text.frame.width(), 20);  // 6.75 widened to 20, moved right by half
    EXPECT_DOUBLE_EQ(one.text.frame.x(), 5 + (20 - 6.75) / 2);
    EXPECT_DOUBLE_EQ(one.bubble.width(), 48);
    // The row starts at 375 - 160 - 48 = 167 and ends at 365, so it is 198 wide and reaches beyond
    // its bubble to hold the avatar.
    EXPECT_DOUBLE_EQ(one.frame.x(), screenWidth - 160 - 48);
    EXPECT_DOUBLE_EQ(one.avatar->frame.right(), one.frame.width() - 0);  // the avatar ends the row
    EXPECT_DOUBLE_EQ(one.frame.right(), screenWidth - 10);
    EXPECT_EQ(one.messageTime, QStringLiteral("2019-01-01 08:00"));

    // A line this low brings the row under its minimum again, the case in which the bubble is
    // shifted.
    measurer.lineHeight = 4;
    const RoomRow other = rows.bubbleView(QStringLiteral("a"), false, sender(), {});
    EXPECT_DOUBLE_EQ(other.bubble.y(), 51);  // moved 5 down in the 75-point row
    EXPECT_DOUBLE_EQ(other.avatar->frame.x(), 10);
}

// One after another, as messages come: each shows its own minute.
TEST(RowLayoutTest, MessageTimesShowTheirMinuteInGmt8)
{
    // Going back to an earlier second after a later one would show a result kept from the call
    // before. Seconds before 1970 round down to their minute: -1 and -60 both lie in 07:59, and
    // -61 is the first in 07:58.
    const std::pair<const char *, const char *> times[] = {
        {"1546300800", "2019-01-01 08:00"}, {"1546300859", "2019-01-01 08:00"}, {"1546300860", "2019-01-01 08:01"},
        {"1546300800", "2019-01-01 08:00"}, {"1546304400", "2019-01-01 09:00"}, {"1546300800", "2019-01-01 08:00"},
        {"0", "1970-01-01 08:00"},          {"-1", "1970-01-01 07:59"},         {"-60", "1970-01-01 07:59"},
        {"-61", "1970-01-01 07:58"},        {"59", "1970-01-01 08:00"},
    };
    for (const auto &[seconds, shown] : times)
        EXPECT_EQ(RowBuilder::messageTime(QString::fromLatin1(seconds)), QString::fromUtf8(shown)) << seconds;
}

TEST(RowLayoutTest, BadgesByGrade)
{
    using Kind = GradeBadge::Kind;
    // The same grade is judged by three rules. Grades 2, 3, 12 and -1 give an Empty badge on one's
    // own messages but a picture on another member's, and nothing in a welcome; grade 1 is the
    // reverse, with a badge in the welcome alone.
    struct Case {
        const char *grade;
        GradeBadge own, other, welcome;
    } cases[] = {
        {"0", {}, {}, {}},
        {"1", {}, {}, {Kind::Image, "img_hy_huangtong"}},
        {"2", {Kind::Empty, {}}, {Kind::Image, "img_huiyuanlv_zuanshi"}, {}},
        {"3", {Kind::Empty, {}}, {Kind::Image, "img_huiyuanlv_zuanshi"}, {}},
        {"4", {Kind::Image, "img_huiyuanlv_huangtong"}, {Kind::Image, "img_huiyuanlv_huangtong"}, {Kind::Image, "img_hy_huangtong"}},
        {"6", {Kind::Image, "img_huiyuanlv_huangjin"}, {Kind::Image, "img_huiyuanlv_huangjin"}, {Kind::Image, "img_hy_huangjin"}},
        {"7", {Kind::Image, "img_huiyuanlv_baijin"}, {Kind::Image, "img_huiyuanlv_baijin"}, {Kind::Gif, "img_baijin.gif"}},
        {"9", {Kind::Image, "img_huiyuanlv_zhizun"}, {Kind::Image, "img_huiyuanlv_zhizun"}, {Kind::Gif, "img_zhizun.gif"}},
        {"12", {Kind::Empty, {}}, {Kind::Image, "img_huiyuanlv_zuanshi"}, {}},
        {"-1", {Kind::Empty, {}}, {Kind::Image, "img_huiyuanlv_zuanshi"}, {}},
    };
    for (const Case &c : cases) {
        const QString grade = QString::fromLatin1(c.grade);
        EXPECT_EQ(ownMessageBadge(grade), c.own) << c.grade;
        EXPECT_EQ(otherMessageBadge(grade), c.other) << c.grade;
        EXPECT_EQ(welcomeBadge(grade), c.welcome) << c.grade;
    }

    FixedMeasurer measurer;
    const RowBuilder rows(measurer, screenWidth, 1);
    // With no badge to show, the label moves 50 to the right, from 100 to 150. Grade 3 has an
    // Empty badge, which still keeps its place, so the label stays at 100.
    const QRectF frame(100, 25, 150, 20);
    EXPECT_DOUBLE_EQ(rows.creatFromMeMyLabel(QStringLiteral("我"), frame, QStringLiteral("1")).label.frame.x(), 150);
    EXPECT_DOUBLE_EQ(rows.creatFromMeMyLabel(QStringLiteral("我"), frame, QStringLiteral("3")).label.frame.x(), 100);
    // A missing grade counts as 1 on both sides: no badge.
    EXPECT_EQ(rows.bubbleView(QStringLiteral("x"), false, sender(), {}).name->badgeContent.kind, Kind::Hidden);
    EXPECT_EQ(rows.bubbleView(QStringLiteral("x"), true, sender(), {}).name->badgeContent.kind, Kind::Hidden);
    // Zero-width joiners do not push another member's badge.
    const QString joined = QStringLiteral("ab") + QChar(0x200D) + QStringLiteral("c");
    // The measurer counts the joiner as a character, so the builder has to leave it out before
    // measuring: three characters of 5.5 put the badge at 86.5, four would put it at 92.
    EXPECT_DOUBLE_EQ(rows.creatMyLabel(joined, QRectF(65, 25, 200, 20), QStringLiteral("5")).badge.x(), 65 + 3 * 5.5 + 5);
}

TEST(RowLayoutTest, NoticeBoxes)
{
    // Lines are 16.2 high here. The box is the text plus 20, at least 35 high in the empty case,
    // and the row adds 12 to the box: two lines give 52.4 and 64.4.
    FixedMeasurer measurer;
    struct Case {
        const char *what;
        qint64 lottery;
        QString text;
        qreal boxWidth, boxHeight, rowHeight;
    } cases[] = {
        {"empty brief notice", 1, QString(), 20, 35, 47},
        // Measured at 13.5 points within the 13-point width: two lines.
        {"short brief notice", 1, QStringLiteral("abcd"), 26 + 20, 2 * 16.2 + 20, 2 * 16.2 + 32},
        {"long notice, lotteries 1 and 2", 1, QString(60, QLatin1Char('x')), 220, 2 * 16.2 + 20, 2 * 16.2 + 32},
        {"long notice, lottery 3", 3, QString(60, QLatin1Char('x')), 230, 2 * 16.2 + 20, 2 * 16.2 + 32},
    };
    for (const Case &c : cases) {
        const RowBuilder rows(measurer, screenWidth, c.lottery);
        const RoomRow row = rows.systemShowJinYanView(c.text);
        EXPECT_DOUBLE_EQ(row.box.width(), c.boxWidth) << c.what;
        EXPECT_DOUBLE_EQ(row.box.height(), c.boxHeight) << c.what;
        EXPECT_DOUBLE_EQ(row.height(), c.rowHeight) << c.what;
        EXPECT_DOUBLE_EQ(row.box.center().x(), screenWidth / 2) << c.what;
    }
    // Lottery 3 has boxes 10 points wider here as well, as with the long notices above.
    EXPECT_DOUBLE_EQ(RowBuilder(measurer, screenWidth, 1).xiTongView(QStringLiteral("9")).box.width(), 225);
    EXPECT_DOUBLE_EQ(RowBuilder(measurer, screenWidth, 3).xiTongView(QStringLiteral("9")).box.width(), 235);
    EXPECT_DOUBLE_EQ(RowBuilder(measurer, screenWidth, 3).xiTongView(QStringLiteral("9")).height(), 67);

    const RoomRow sealed = RowBuilder(measurer, screenWidth, 1)
                               .systemShowTouZhuIfoView(QStringLiteral("【9期】已封盘"), QStringLiteral("【9期】"));
    // The highlight is a start and a length in QString characters: the issue prefix is the first
    // four, both brackets included.
    ASSERT_EQ(sealed.lines.first().highlights.size(), 1);
    EXPECT_EQ(sealed.lines.first().highlights.first(), std::make_pair(qsizetype(0), qsizetype(4)));
}

TEST(RowLayoutTest, DrawResultAndWelcome)
{
    FixedMeasurer measurer;
    const RowBuilder rows(measurer, screenWidth, 1);
    // The line's time is the "HH:mm" part of Result_Time, and the commas of the result become plus
    // signs.
    const Lottery10Model last = Lottery10Model::withDictionary(QJsonObject{
        {"Issue", "901233"}, {"RealResult", "3,5,7"}, {"SumValue", "15"}, {"Result_Time", "2026-03-01 23:55:30"}});
    const RoomRow draw = rows.systemShowKaiJiangView(RowBuilder::kaiJiangText(last, QStringLiteral("23:55")), last);
    EXPECT_EQ(draw.lines.first().text, QStringLiteral("【901233期】开奖[23:55]:3+5+7=15"));
    EXPECT_DOUBLE_EQ(draw.height(), 32);
    // A result time too short for "HH:mm" leaves the time out.
    const Lottery10Model shortTime = Lottery10Model::withDictionary(QJsonObject{{"Issue", "9"}, {"Result_Time", "2026"}});
    EXPECT_EQ(rows.systemShowKaiJiangView(QStringLiteral("x"), shortTime).lines.first().text, QStringLiteral("【9期】开奖[]:="));

    const RoomRow welcome = rows.welcomeLevelView(QStringLiteral("小明"), QStringLiteral("7"));
    EXPECT_EQ(welcome.lines.at(1).text, QStringLiteral("小明进入房间..."));
    EXPECT_EQ(welcome.badgeContent, (GradeBadge{GradeBadge::Kind::Gif, QStringLiteral("img_baijin.gif")}));
    // Nine characters at 13 points are 58.5 wide, and the box adds 101 for the rest.
    EXPECT_DOUBLE_EQ(welcome.box.width(), 9 * 6.5 + 101);
    EXPECT_DOUBLE_EQ(welcome.height(), 37);
}

TEST(RowLayoutTest, BetCards)
{
    FixedMeasurer measurer;
    const RowBuilder rows(measurer, screenWidth, 1);
    // The body is split at "@"; the first three fields fill the issue, bet type and amount lines.
    const RoomRow own = rows.touzhuView(RowBuilder::betCardFields(QStringLiteral("901234@大单@100@1@2.0@12")), true,
                                        sender(), {});
    EXPECT_EQ(own.card.at(0).text, QStringLiteral("901234 期"));
    EXPECT_EQ(own.card.at(1).text, QStringLiteral("投注类型：大单"));
    EXPECT_EQ(own.card.at(2).text, QStringLiteral("金额： 100元宝"));
    EXPECT_DOUBLE_EQ(own.height(), 116);
    EXPECT_DOUBLE_EQ(own.card.at(1).frame.x(), 0.6 * screenWidth + 35 - 118);
    const RoomRow other = rows.touzhuView(RowBuilder::betCardFields(QStringLiteral("901234")), false, sender(), {});
    EXPECT_DOUBLE_EQ(other.height(), 120);
    EXPECT_EQ(other.card.at(2).text, QStringLiteral("金额： 元宝"));  // a short body leaves fields empty
    // Even an empty body yields six fields, so the card can read them by index.
    EXPECT_EQ(RowBuilder::betCardFields(QString()).size(), 6);
}
