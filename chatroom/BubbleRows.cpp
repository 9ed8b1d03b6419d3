/*
 * Computes the finished geometry and content of chat rows: text bubbles, system bubbles, bet cards
 * and GIFs. A row for a member starts in chatRow(), which fills the avatar's data and the time,
 * and the calling method then sets the frames for the own (right) or other (left) side. Text is
 * measured first, and bubble, avatar and row sizes follow from that measurement. Avatar, bubble
 * and name positions are relative to the row's own frame, so the right side is reached by moving
 * the row, not its parts.
 */
#include "chatroom/RowBuilder.h"

#include "platform/core/Gmt8.h"
#include "platform/core/Strings.h"

#include <QJsonValue>

#include <cmath>
#include <optional>

namespace {

constexpr qreal bubbleTextPointSize = 13.5;
constexpr qreal nameLabelPointSize = 11;
constexpr qreal avatarSide = 45;
constexpr int betCardFieldCount = 6;

const QString systemSenderMemberID = QStringLiteral("213");
const QString systemSenderName = QStringLiteral("quellix");

// Rows are built with grade "1" when the message or the member has none.
QString gradeOrOne(const QString &grade) { return grade.isEmpty() ? QStringLiteral("1") : grade; }

}  // namespace

QString RowBuilder::messageTime(const QString &messageDate)
{
    const qint64 seconds = Strings::integerValue(QJsonValue(messageDate));
    // Many messages come in a minute: the text of the last minute formatted is kept.
    const qint64 minute = seconds / 60 - (seconds % 60 < 0 ? 1 : 0);
    // Kept per thread, so no lock is needed. The optional starts empty, which makes the first call
    // format its text even for minute 0. The minute above is rounded down, not towards zero:
    // second -1 belongs to minute -1, where plain division would put it in minute 0 beside second
    // 1.
    thread_local std::optional<qint64> keptMinute;
    thread_local QString keptText;
    if (minute != keptMinute) {
        keptMinute = minute;
        keptText = Gmt8::formatSeconds(seconds, QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return keptText;
}

QStringList RowBuilder::betCardFields(const QString &body)
{
    // Short bodies are padded with empty fields, so "a@b" yields six fields, the last four empty.
    // Longer ones keep their extra fields. Nothing is refused here, unlike in BetCard::parse(),
    // since a card that cannot be followed is still displayed.
    QStringList fields = body.split(QLatin1Char('@'));
    while (fields.size() < betCardFieldCount)
        fields.append(QString());
    return fields;
}

// Measures the text against 0.6 of the screen width, rounded down (225 on a 375 screen), and
// returns the label's frame, the container's size, the text to show and, for a single line, its
// layout.
RowBuilder::TextContainer RowBuilder::assembleMessageAtIndex(const QString &text) const
{
    MeasuredText measured = m_measurer.measured(text, bubbleTextPointSize, std::floor(0.6 * m_width));
    const QSizeF fitted = measured.size;
    QRectF label(5, 5, fitted.width(), fitted.height());
    // Very short texts get a label 20 wide, shifted by half the missing width. A text 10 wide and
    // 16 high ends with x = 10 and width 20, in a container of 28 by 26.
    if (label.width() < 20) {
        label.moveLeft(label.x() + (20 - label.width()) / 2);
        label.setWidth(20);
    }
    // The label draws the measuring's layout of one line as it is; one of more lines it lays out
    // again at its own width, so that one is not kept with the row.
    if (measured.layout && measured.layout->lines().size() != 1)
        measured.layout.reset();
    return {label, QSizeF(label.width() + 8, label.height() + 10), std::move(measured.text), std::move(measured.layout)};
}

NameLabelLayout RowBuilder::creatFromMeMyLabel(const QString &name, const QRectF &frame, const QString &grade) const
{
    NameLabelLayout layout;
    layout.label = {frame, name, {}};
    layout.alignRight = true;
    // The callers' name frame is 150 wide, so 155 leaves a gap of 5 before the badge.
    layout.badge = QRectF(frame.x() + 155, frame.y() - 7, 54, 24);
    layout.badgeContent = ownMessageBadge(grade);
    // Without a badge the right-aligned name moves 50 into the space the badge would have taken.
    if (layout.badgeContent.kind == GradeBadge::Kind::Hidden)
        layout.label.frame.translate(50, 0);
    return layout;
}

NameLabelLayout RowBuilder::creatMyLabel(const QString &name, const QRectF &frame, const QString &grade) const
{
    NameLabelLayout layout;
    layout.label = {frame, name, {}};
    // The badge follows the end of the name, so the name's real width counts: at x = 65 and width
    // 40 the badge starts at 110. Zero-width joiners are removed from the measured copy; the label
    // keeps the full name.
    const qreal nameWidth = m_measurer.width(QString(name).remove(QChar(0x200D)), nameLabelPointSize);
    layout.badge = QRectF(frame.x() + nameWidth + 5, frame.y() - 7, 54, 24);
    layout.badgeContent = otherMessageBadge(grade);
    return layout;
}

// The avatar and name of a member's bubble; the row's frames are placed by the caller.
RoomRow RowBuilder::chatRow(RoomRow::Kind kind, bool own, const MessageModel &message) const
{
    RoomRow row;
    row.kind = kind;
    row.own = own;
    RowAvatar avatar;
    avatar.userMemberID = message.messageMemberID();
    avatar.nickNameStr = message.messageFrom();
    avatar.faceUrlStr = message.messageFace();
    avatar.userAccount = message.messageUser();
    avatar.pictureUrl = message.messageFace();
    row.avatar = avatar;
    // GIF rows leave the time empty.
    if (kind == RoomRow::Kind::Text || kind == RoomRow::Kind::BetCard)
        row.messageTime = messageTime(message.messageDate());
    return row;
}

// Own messages sit at the right: the avatar ends 10 points from the screen's edge.
void RowBuilder::placeOwnSide(RoomRow &row, qreal b, qreal rowHeight) const
{
    // The avatar must already be set, as chatRow() does. With a screen of 375 and b = 120 the row
    // starts at 95 and the avatar at 225 within it, so it ends at 95 + 225 + 45 = 365.
    row.avatar->frame = QRectF(b + 105, 23, avatarSide, avatarSide);
    row.frame = QRectF(m_width - 160 - b, 0, b + 150, rowHeight);
}

RoomRow RowBuilder::bubbleView(const QString &text, bool own, const MessageModel &message, const QString &myGrade) const
{
    RoomRow row = chatRow(RoomRow::Kind::Text, own, message);
    auto [label, container, shown, shownLayout] = assembleMessageAtIndex(text);
    row.text = {label, text, {}};
    row.shownText = std::move(shown);
    row.shownLayout = std::move(shownLayout);
    // The extra 20 is the bubble's margin around the container: 6 left and 14 right on own rows, 9
    // left and 11 right on others.
    const qreal b = container.width() + 20;
    if (own) {
        row.content = QRectF(QPointF(106, 48), container);
        row.bubble = QRectF(100, 46, b, container.height() + 5);
        row.bubbleImage = QStringLiteral("chat_send_nor");
        placeOwnSide(row, b, qMax<qreal>(30, std::floor(container.height())) + 56);
        row.failButton = QRectF(70, row.bubble.height() / 2 + 34, 24, 24);
        if (message.messageFace().isEmpty())
            row.avatar->pictureUrl.clear();
        // Starting 210 before the avatar leaves room for the name (150), the gap (5) and the badge
        // (54), which ends 1 point short of the avatar.
        row.name = creatFromMeMyLabel(message.messageFrom(), QRectF(row.avatar->frame.x() - 210, 25, 150, 20),
                                      gradeOrOne(myGrade));
        return row;
    }
    row.content = QRectF(QPointF(67, 47), container);
    row.bubble = QRectF(58, 46, b, container.height() + 4);
    row.bubbleImage = QStringLiteral("chat_recive_press_pic");
    row.avatar->frame = QRectF(10, 23, avatarSide, avatarSide);
    qreal height = row.bubble.height() + 56;
    // A row must be taller than the avatar, which ends at 23 + 45 = 68. A container 10 high gives
    // 14 + 56 = 70, so the row becomes 75 and the bubble moves down 5.
    if (height < 75) {
        height = 75;
        row.content.translate(0, 5);
        row.bubble.translate(0, 5);
    }
    row.frame = QRectF(0, 0, b + 90, height);
    row.name = creatMyLabel(message.messageFrom(), QRectF(65, 25, 200, 20), gradeOrOne(message.userGrade()));
    return row;
}

// Has no message behind it, so chatRow() is not used: sender and picture are fixed and no time is
// set. Avatar, name and bubble therefore sit 20 points higher than in bubbleView().
RoomRow RowBuilder::bubbleXiTongView(const QString &text) const
{
    RoomRow row;
    row.kind = RoomRow::Kind::SystemBubble;
    auto [label, container, shown, shownLayout] = assembleMessageAtIndex(text);
    row.text = {label, text, {}};
    row.shownText = std::move(shown);
    row.shownLayout = std::move(shownLayout);
    const qreal b = container.width() + 20;
    row.content = QRectF(QPointF(67, 27), container);
    row.bubble = QRectF(58, 26, b, container.height() + 4);
    row.bubbleImage = QStringLiteral("chat_recive_press_pic");
    RowAvatar avatar;
    avatar.frame = QRectF(10, 3, avatarSide, avatarSide);
    avatar.userMemberID = systemSenderMemberID;
    avatar.nickNameStr = systemSenderName;
    avatar.placeholder = QStringLiteral("img_zelk_touxiang");
    row.avatar = avatar;
    qreal height = row.bubble.height() + 36;
    if (height < 55) {
        height = 75;
        row.content.translate(0, 5);
        row.bubble.translate(0, 5);
    }
    row.frame = QRectF(0, 0, b + 90, height);
    row.name = creatMyLabel(systemSenderName, QRectF(65, 5, 200, 20), QStringLiteral("1"));
    return row;
}

RoomRow RowBuilder::touzhuView(const QStringList &fields, bool own, const MessageModel &message,
                               const QString &myGrade) const
{
    RoomRow row = chatRow(RoomRow::Kind::BetCard, own, message);
    // value() returns an empty string for an absent index, so a short list gives blank labels
    // instead of failing.
    const QString issue = fields.value(0), rule = fields.value(1), amount = fields.value(2);
    const qreal b = cardWidth();
    row.cardIcon = QRectF(15, 10, 18, 18);
    // The type label's place depends on the side: on a 375 screen it starts at 142 for own cards
    // and 145 for others.
    row.card = {
        {QRectF(37, 12, 80, 15), QStringLiteral("%1 期").arg(issue), {}},
        {QRectF(0.6 * m_width + 35 - (own ? 118 : 115), 12, 95, 15), QStringLiteral("投注类型：%1").arg(rule), {}},
        {QRectF(15, 37, 150, 15), QStringLiteral("金额： %1元宝").arg(amount), {}},
    };
    // Card heights are constants, as the three labels have fixed frames and no text is measured.
    if (own) {
        row.bubble = QRectF(100, 46, b, 65);
        row.bubbleImage = QStringLiteral("touzhu_send_nor");
        placeOwnSide(row, b, 116);
        if (message.messageFace().isEmpty())
            row.avatar->pictureUrl.clear();
        row.name = creatFromMeMyLabel(message.messageFrom(), QRectF(row.avatar->frame.x() - 210, 25, 150, 20),
                                      gradeOrOne(myGrade));
    } else {
        row.bubble = QRectF(58, 46, b, 64);
        row.bubbleImage = QStringLiteral("touzhu_recive_press_pic");
        row.avatar->frame = QRectF(10, 23, avatarSide, avatarSide);
        row.frame = QRectF(0, 0, b + 90, 120);
        row.name = creatMyLabel(message.messageFrom(), QRectF(65, 25, 200, 20), gradeOrOne(message.userGrade()));
    }
    row.content = row.bubble;
    return row;
}

RoomRow RowBuilder::gifView(bool own, const MessageModel &message) const
{
    RoomRow row = chatRow(RoomRow::Kind::Gif, own, message);
    row.gifName = message.messageContent();
    if (own) {
        // Own GIFs carry no name label. The avatar ends at 185 + 45 = 230 in a row starting at the
        // screen width less 240, which gives the same 10-point margin as placeOwnSide().
        row.content = QRectF(100, 0, 80, 85);
        row.avatar->frame = QRectF(185, 3, avatarSide, avatarSide);
        row.frame = QRectF(m_width - 240, 0, 210, 95);
        if (message.messageFace().isEmpty())
            row.avatar->pictureUrl.clear();
        return row;
    }
    row.content = QRectF(58, 21, 80, 84);
    row.avatar->frame = QRectF(10, 3, avatarSide, avatarSide);
    row.frame = QRectF(0, 0, 170, 120);
    row.name = creatMyLabel(message.messageFrom(), QRectF(65, 5, 200, 20), gradeOrOne(message.userGrade()));
    return row;
}
