/*
 * Turns a message and its measured text into a KeFuRow of plain rectangles, without creating a
 * view. bubbleRow() measures the text, layout() works out the frames from that size, and the
 * message's time, face and name are filled in last.
 */
#include "customer_service/KeFuRow.h"

#include "Common/MessageModel.h"
#include "ui/TextMeasurer.h"
#include "platform/core/Gmt8.h"


#include <algorithm>
#include <cmath>

namespace KeFuRows {

QString timeText(const QString &messageDate)
{
    // Expects whole seconds as text; anything that is not a number parses as 0.
    return Gmt8::formatSeconds(messageDate.trimmed().toLongLong(), QStringLiteral("yyyy-MM-dd HH:mm"));
}

qreal labelWidth(qreal screenWidth) { return std::floor(0.6 * screenWidth); }

KeFuRow layout(const QString &text, bool own, const QSizeF &labelSize, qreal screenWidth)
{
    KeFuRow row;
    row.text = text;
    row.own = own;
    row.label = QRectF(QPointF(5, 5), labelSize);
    // Very short texts get a 20-point label: a 10-point text starts at 10 instead of 5, and the
    // bubble grows from the widened label.
    if (labelSize.width() < 20) {
        row.label.moveLeft(5 + (20 - labelSize.width()) / 2);
        row.label.setWidth(20);
    }
    const qreal cw = row.label.width() + 8, ch = row.label.height() + 10;
    const qreal bubbleWidth = cw + 20;
    if (own) {
        row.content = QRectF(106, 27, cw, ch);
        row.bubble = QRectF(100, 25, bubbleWidth, ch + 5);
        // The 100 points left of the bubble leave room for the failure mark. A 100-point label on
        // a 375-point screen gives a bubble of 128 and a frame from 87 to 365.
        row.frame = QRectF(screenWidth - 60 - bubbleWidth - 100, 0, bubbleWidth + 150,
                           std::max(std::floor(ch), qreal(30)) + 35);
        row.avatar = QRectF(bubbleWidth + 105, 23, 45, 45);
    } else {
        row.content = QRectF(67, 47, cw, ch);
        row.bubble = QRectF(58, 46, bubbleWidth, ch + 4);
        row.frame = QRectF(0, 0, bubbleWidth + 90, row.bubble.height() + 56);
        row.avatar = QRectF(10, 23, 45, 45);
        row.nameLabel = QRectF(65, 25, 200, 20);
    }
    // Keeps room for the avatar, which ends at 68. A 17-point own label gives 30 + 35 = 65, so the
    // row is raised to 75 and the bubble moves down 5.
    if (row.frame.height() < 75) {
        row.content.translate(0, 5);
        row.bubble.translate(0, 5);
        row.frame.setHeight(75);
    }
    return row;
}

KeFuRow bubbleRow(const QString &text, bool own, const MessageModel &message, const TextMeasurer &measurer,
                  qreal screenWidth)
{
    MeasuredText measured = measurer.measured(text, textPointSize, labelWidth(screenWidth));
    const QSizeF size = measured.size;
    // Rounded up so that the label is never narrower than the text measured for it, which could
    // wrap it again.
    KeFuRow row = layout(text, own, QSizeF(std::ceil(size.width()), std::ceil(size.height())), screenWidth);
    row.shownText = std::move(measured.text);
    row.messageTime = timeText(message.messageDate());
    row.face = message.messageFace();
    row.name = message.messageFrom();
    return row;
}

}  // namespace KeFuRows
