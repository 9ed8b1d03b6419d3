/*
 * Lays out a chat list cell from two parts: a time label centred in the content view and a row
 * view added to the cell itself. The label is kept by pointer, while the row view is looked up by
 * its tag among the cell's children.
 */
#include "ui/ChatCell.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"

namespace {

constexpr qreal chatTimeLabelWidth = 100;

Label *makeChatTimeLabel()
{
    auto *label = new Label(QRectF(0, 4, chatTimeLabelWidth, 18));
    label->setCornerRadius(8);
    label->setClipsToBounds(true);
    label->setBackgroundColor(Color::rgb(219, 219, 219));
    label->setTextColor(Color::white());
    label->setFont(Font::system(10));
    label->setTextAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

ChatCell::ChatCell(const QString &reuseIdentifier, QWidget *parent) : TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Color::clear());
    setTimeLab(makeChatTimeLabel());
}

void ChatCell::setTimeLab(Label *label)
{
    // Without this check, setting the label already in place would delete it. Null is accepted and
    // leaves the cell without a time label.
    if (m_timeLab == label)
        return;
    if (m_timeLab)
        m_timeLab->deleteLater();
    m_timeLab = label;
    if (label)
        contentView()->addSubview(label);
    setNeedsLayout();
}

void ChatCell::showRowView(View *rowView)
{
    if (View *shown = this->rowView()) {
        // Deletion waits for the event loop, so the old view is taken off first; otherwise
        // rowView() could still find it by the shared tag.
        shown->removeFromSuperview();
        shown->deleteLater();
    }
    if (!rowView)
        return;
    rowView->setTag(rowViewTag);
    addChildView(rowView);
}

View *ChatCell::rowView() const
{
    for (View *child : childViews())
        if (child->tag() == rowViewTag)
            return child;
    return nullptr;
}

void ChatCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (m_timeLab) {
        QRectF frame = m_timeLab->frame();
        // Only the left edge moves: a 100-wide label in a 320-wide cell starts at 110.
        frame.moveLeft((bounds().width() - frame.width()) / 2);
        m_timeLab->setFrame(frame);
    }
}
