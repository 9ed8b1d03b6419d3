/*
 * Lays out the chat's notice rows. Measured text sizes the box, noticeRow centres it and sets the
 * row's frame, and each builder then adds its text lines with the character ranges to highlight.
 */
#include "chatroom/RowBuilder.h"

namespace {

constexpr qreal noticePointSize = 13;
constexpr qreal measuredPointSize = 13.5;

}  // namespace

QString RowBuilder::kaiJiangText(const Lottery10Model &lottery, const QString &clock)
{
    // The multi-argument arg fills all places in one pass, so a "%1" inside a value is not
    // replaced again.
    return QStringLiteral("【%1期】开奖[%2]:%3=%4")
        .arg(lottery.Issue(), clock, lottery.numbersJoinedBy(QStringLiteral("+")), lottery.SumValue());
}

qreal RowBuilder::getHeightWithAttributedString(const QString &text) const
{
    // The wrap width is the text's width at 13 points, capped by the lottery's limit; the height
    // is then measured within it at 13.5 points.
    const qreal wrap = qMin(m_measurer.width(text, noticePointSize), isCanada() ? 235.0 : 225.0);
    return m_measurer.size(text, measuredPointSize, wrap).height();
}

qreal RowBuilder::getCellHeightWithAttributedString(const QString &text) const
{
    // Adds 20 points of padding with a floor of 35: a text 16 high gives 36, one 12 high gives 35.
    return qMax<qreal>(getHeightWithAttributedString(text) + 20, 35);
}

// A grey box centred on the screen, 5 points below the row's top.
RoomRow RowBuilder::noticeRow(RoomRow::Kind kind, qreal boxWidth, qreal boxHeight) const
{
    RoomRow row;
    row.kind = kind;
    row.box = QRectF((m_width - boxWidth) / 2, 5, boxWidth, boxHeight);
    // With the box starting at 5, the extra 12 points leave 5 above it and 7 below.
    row.frame = QRectF(0, 0, boxWidth, boxHeight + 12);
    return row;
}

RoomRow RowBuilder::xiTongView(const QString &issue) const
{
    const qreal width = isCanada() ? 235 : 225;
    RoomRow row = noticeRow(RoomRow::Kind::Warning, width, 55);
    const QString label = QStringLiteral("【%1期】").arg(issue);
    row.lines = {
        {QRectF(5, 8, width - 15, 20), label + QStringLiteral("距封盘还有 60 秒,请"), {{0, label.size()}}},
        {QRectF(10, 28, 188, 20), QStringLiteral(" 抓紧时间下注。"), {}},
    };
    return row;
}

RoomRow RowBuilder::briefBox(RoomRow::Kind kind, const QString &text, const QString &highlight) const
{
    // The line is inset by 10 points on each side, hence w + 20 below: a text 150 wide gets a box
    // of 170.
    const qreal w = qMin(m_measurer.width(text, noticePointSize), isCanada() ? 210.0 : 200.0);
    const qreal height = getCellHeightWithAttributedString(text);
    RoomRow row = noticeRow(kind, w + 20, height);
    RowText line{QRectF(10, 0, w, height), text, {}};
    // indexOf finds an empty string at 0, so an empty highlight is turned into -1 first. Only the
    // first occurrence is marked, and a text without it stays plain.
    const qsizetype at = highlight.isEmpty() ? -1 : text.indexOf(highlight);
    if (at >= 0)
        line.highlights.append({at, highlight.size()});
    row.lines = {line};
    return row;
}

RoomRow RowBuilder::systemShowJinYanView(const QString &text) const { return briefBox(RoomRow::Kind::Brief, text, {}); }

RoomRow RowBuilder::systemShowTouZhuIfoView(const QString &text, const QString &qiShu) const
{
    return briefBox(RoomRow::Kind::BetsNotice, text, qiShu);
}

RoomRow RowBuilder::systemShowKaiJiangView(const QString &sizingText, const Lottery10Model &lastLottery) const
{
    // Only the width comes from sizingText; the text shown is built from lastLottery below and
    // does not widen the box.
    const qreal a = m_measurer.width(sizingText, noticePointSize);
    RoomRow row = noticeRow(RoomRow::Kind::DrawResult, a + 17, 20);
    const QString issue = QStringLiteral("【%1期】").arg(lastLottery.Issue());
    const QString text = kaiJiangText(lastLottery, lastLottery.resultClock());
    // Steps past the "]:" that follows the clock, so the highlight runs from the first number
    // through the sum. For issue 12 at 10:05 the bracket is at 13 and the numbers start at 15.
    const qsizetype numbersAt = text.indexOf(QLatin1String("]:")) + 2;
    row.lines = {{QRectF(5, 0, a + 5, 20), text, {{0, issue.size()}, {numbersAt, text.size() - numbersAt}}}};
    return row;
}

RoomRow RowBuilder::welcomeLevelView(const QString &nickName, const QString &grade) const
{
    const QString text = QStringLiteral("%1进入房间...").arg(nickName);
    const qreal x = m_measurer.width(text, noticePointSize);
    // The fixed 101 is the text's start at 89, its 3 points of slack and 9 points left at the
    // right.
    RoomRow row = noticeRow(RoomRow::Kind::Welcome, x + 101, 25);
    row.lines = {
        {QRectF(5, 0, 38, 25), QStringLiteral("欢迎"), {}},
        {QRectF(89, 0, x + 3, 25), text, {{0, nickName.size()}}},
    };
    // Fills the gap between the greeting, which ends at 43, and the text at 89, centred in the
    // height of 25. The gap stays when the grade has no badge.
    row.badge = QRectF(43, 2.5, 40, 20);
    row.badgeContent = welcomeBadge(grade);
    return row;
}
