/*
 * Shows a time between messages as a small centred label, and turns a message's timestamp into the
 * text for it.
 */
#include "platform/chatkit/MessageTimeCell.h"

#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

MessageTimeCell::MessageTimeCell() : TableViewCell(cellIdentifier()), m_time(new Label)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_time->setFont(Font::system(12));
    m_time->setTextColor(Qt::white);
    m_time->setTextAlignment(Qt::AlignHCenter);
    m_time->setBackgroundColor(Color::rgb(200, 200, 200));
    m_time->setCornerRadius(4);
    m_time->setClipsToBounds(true);
    contentView()->addSubview(m_time);
}

QString MessageTimeCell::timeText(qint64 msSince1970)
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(msSince1970, Qt::UTC);
    // Both instants are reduced to the start of their Gmt8 day, so the device's own time zone has
    // no say in what counts as today.
    const bool today = Gmt8::startOfDay(instant) == Gmt8::startOfDay(Clock::now());
    return Gmt8::format(instant, today ? QStringLiteral("HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm"));
}

void MessageTimeCell::setTime(const QString &text)
{
    m_time->setText(text);
    // The box is as wide as its text, so a new text needs a new layout.
    setNeedsLayout();
}

QString MessageTimeCell::time() const { return m_time->text(); }

void MessageTimeCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Leaves 6 on either side of the text: a text 48 wide in a row of 320 gets a box of 60
    // starting at 130.
    const qreal width = m_time->sizeThatFits(bounds().size()).width() + 12;
    m_time->setFrame(QRectF((bounds().width() - width) / 2, (bounds().height() - 18) / 2, width, 18));
}
