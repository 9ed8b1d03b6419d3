/*
 * Builds the chat input bar from the foot of the screen upwards and hands back the bar and its
 * text view, both already placed in the view tree, for the caller to extend.
 */
#include "ui/ChatInputBarFrame.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "platform/views/View.h"

ChatInputBarFrame ChatInputBarFrame::add(View *screen, const Geometry &geometry)
{
    const qreal width = Screen::width(), height = Screen::height();
    const QColor barColour = Color::rgb(244, 244, 246);
    if (Screen::isTallScreen()) {
        auto *filler = new View(QRectF(0, height - 30, width, 30));
        filler->setBackgroundColor(barColour);
        screen->addSubview(filler);
    }
    ChatInputBarFrame frame;
    // The inset lifts the bar off the foot. On a screen 812 high, a 44-high bar with an inset of
    // 30 runs from 738 to 782, where the 30-high filler begins.
    frame.bar = new View(QRectF(0, height - geometry.barHeight - geometry.bottomInset, width, geometry.barHeight));
    frame.bar->setBackgroundColor(barColour);
    screen->addSubview(frame.bar);
    auto *line = new View(QRectF(0, 0, width, 0.5));
    line->setBackgroundColor(Color::rgb(217, 217, 219));
    frame.bar->addSubview(line);

    auto *box = new View(QRectF(geometry.boxLeft, 4, width - geometry.boxWidthLess, 36));
    box->setBackgroundColor(Color::white());
    box->setCornerRadius(3);
    frame.bar->addSubview(box);
    // The frame is relative to the box, but its width is taken from the screen's. On a 375-wide
    // screen, 100 less for the box and 106 less for the text give 275 and 269, a margin of 3 on
    // both sides.
    frame.textView = new TextView(QRectF(3, 0, width - geometry.textWidthLess, 36));
    frame.textView->setFont(Font::system(15));
    frame.textView->setBackgroundColor(Color::clear());
    // It shows no placeholder or caption: a screen reader says what it takes.
    frame.textView->setAccessibleName(QStringLiteral("聊天内容"));
    box->addSubview(frame.textView);
    return frame;
}
