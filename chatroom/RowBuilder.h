#pragma once
#include "betting/Lottery.h"
#include "betting/Lottery10Model.h"
#include "Common/MessageModel.h"
#include "chatroom/RoomRow.h"
#include "ui/TextMeasurer.h"

#include <QSizeF>
#include <QStringList>

// Lays out each kind of room message as one row, in the screen width at the
// time it is built. Keeps no state between rows.
class RowBuilder {
public:
    RowBuilder(const TextMeasurer &measurer, qreal screenWidth, qint64 lotteryID)
        : m_measurer(measurer), m_width(screenWidth), m_lotteryID(lotteryID)
    {
    }

    // Chat bubbles. `myGrade` is the member's own grade (own messages).
    RoomRow bubbleView(const QString &text, bool own, const MessageModel &message, const QString &myGrade) const;
    RoomRow bubbleXiTongView(const QString &text) const;
    // A bet card from its body's fields (issue, rule name, amount, ...); missing fields stay empty.
    RoomRow touzhuView(const QStringList &fields, bool own, const MessageModel &message, const QString &myGrade) const;
    RoomRow gifView(bool own, const MessageModel &message) const;

    // Notices.
    RoomRow welcomeLevelView(const QString &nickName, const QString &grade) const;
    RoomRow xiTongView(const QString &issue) const;
    RoomRow systemShowJinYanView(const QString &text) const;
    RoomRow systemShowTouZhuIfoView(const QString &text, const QString &qiShu) const;
    // The draw result of `lastLottery`; `sizingText` only sizes its box.
    RoomRow systemShowKaiJiangView(const QString &sizingText, const Lottery10Model &lastLottery) const;

    // The text container of a text bubble: the label's frame inside it, the container's size and the label's text.
    struct TextContainer {
        QRectF label;
        QSizeF size;
        AttributedString text;
        std::shared_ptr<const TextLayout> layout;
    };
    TextContainer assembleMessageAtIndex(const QString &text) const;
    NameLabelLayout creatFromMeMyLabel(const QString &name, const QRectF &frame, const QString &grade) const;
    NameLabelLayout creatMyLabel(const QString &name, const QRectF &frame, const QString &grade) const;
    qreal getHeightWithAttributedString(const QString &text) const;
    qreal getCellHeightWithAttributedString(const QString &text) const;

    // "yyyy-MM-dd HH:mm" in GMT+8 of a message time (seconds since 1970).
    static QString messageTime(const QString &messageDate);
    // A bet card's six fields; a shorter body gives empty fields at the end.
    static QStringList betCardFields(const QString &body);
    // The draw-result text: "【issue期】开奖[HH:mm]:n+n+n=sum".
    static QString kaiJiangText(const Lottery10Model &lottery, const QString &clock);

private:
    RoomRow chatRow(RoomRow::Kind kind, bool own, const MessageModel &message) const;
    void placeOwnSide(RoomRow &row, qreal b, qreal rowHeight) const;
    RoomRow briefBox(RoomRow::Kind kind, const QString &text, const QString &highlight) const;
    RoomRow noticeRow(RoomRow::Kind kind, qreal boxWidth, qreal boxHeight) const;
    qreal cardWidth() const { return 0.6 * m_width + 20; }
    bool isCanada() const { return lotteryOf(m_lotteryID) == Lottery::Canada; }

    const TextMeasurer &m_measurer;
    qreal m_width;
    qint64 m_lotteryID;
};
