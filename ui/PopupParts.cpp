/*
 * Builds the labels and picture buttons that the pop-up cards share, so that their fonts and greys
 * agree. The makers return new views without a parent, which the caller is to add to its card.
 * takeFirstPress() guards a button against double presses.
 */
#include "ui/PopupParts.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"

namespace PopupParts {

QColor textGrey() { return Color::rgb(51, 51, 51); }

Button *pictureButton(const QRectF &frame, const ButtonPictures &pictures)
{
    auto *button = new Button(frame);
    button->setBackgroundImage(Images::named(pictures.normal), Button::State::Normal);
    button->setBackgroundImage(Images::named(pictures.highlighted), Button::State::Highlighted);
    return button;
}

Label *textLabel(const QRectF &frame, qreal fontSize, const QColor &color)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(fontSize));
    label->setTextColor(color);
    // Zero lifts the limit on lines, so a long message wraps instead of being cut to one line.
    label->setNumberOfLines(0);
    return label;
}

Label *headingLabel(const QRectF &frame, const QString &text)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(18));
    label->setTextColor(textGrey());
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(text);
    return label;
}

// The button's own touch flag is the memory: the first call finds it on and turns it off, and
// later calls return false until other code turns it on.
bool takeFirstPress(Button *button)
{
    if (!button->isUserInteractionEnabled())
        return false;
    button->setUserInteractionEnabled(false);
    return true;
}

}  // namespace PopupParts
