/*
 * Supplies LoopingStrip with one centred white label for each page it asks for, and leaves the
 * movement to that base class.
 */
#include "ui/WPTitleLabCycle.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "ui/WPPageControl.h"

WPTitleLabCycle::WPTitleLabCycle(const QRectF &frame) : LoopingStrip(frame, Qt::Vertical, 2)
{
    // Titles scroll without page dots.
    adPageControl()->setHidden(true);
}

View *WPTitleLabCycle::makePage(const QString &item, int tag, const QRectF &frame)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(20));
    label->setTextColor(Color::white());
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(item);
    label->setTag(tag);
    return label;
}
