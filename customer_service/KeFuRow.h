#pragma once
#include "platform/views/AttributedString.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class MessageModel;
class TextMeasurer;

// One row of the transport service chat, laid out but not yet a view:
// the member's own rows on the right with their avatar 10 points from the
// screen's edge, the agent's on the left under the sender's name.
struct KeFuRow {
    QString text;
    AttributedString shownText;  // the label's text as it was measured and is drawn
    bool own = false;
    QString messageTime;  // "yyyy-MM-dd HH:mm" in GMT+8
    QString face;         // own rows: the avatar's address
    QString name;         // agent rows: the sender's name
    bool failed = false;  // own rows the transport did not send

    QRectF frame;    // the row view, in the row
    QRectF bubble;   // the rest in the row view
    QRectF avatar;
    QRectF content;  // the label's clear holder
    QRectF label;    // in the holder
    QRectF nameLabel;
};

namespace KeFuRows {

constexpr qreal textPointSize = 13.5;

// The message time's text; no time gives second 0.
QString timeText(const QString &messageDate);
// The text's label width: 0.6 of the screen, in whole points.
qreal labelWidth(qreal screenWidth);
// The row of `text` whose label needs `labelSize`.
KeFuRow layout(const QString &text, bool own, const QSizeF &labelSize, qreal screenWidth);
// The row of a message, measured as the emoji text label draws it.
KeFuRow bubbleRow(const QString &text, bool own, const MessageModel &message, const TextMeasurer &measurer,
                  qreal screenWidth);

}  // namespace KeFuRows
