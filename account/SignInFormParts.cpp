/*
 * Creates the styled views of the sign-in forms, with positions worked out from the form's width.
 * Each factory returns a new view without adding it to a parent, so the caller has to place it and
 * attach its action.
 */
#include "account/SignInFormParts.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"

namespace SignInFormParts {

QImage formBackgroundImage()
{
    // QMarginsF takes left, top, right, bottom, so the 60 in second place is the top inset.
    return Images::resizable(Images::named(QStringLiteral("img_dlzc_denglu_di")), QMarginsF(30, 60, 30, 30));
}

ImageView *background() { return new ImageView; }

void fillBackground(ImageView *background, const QRectF &bounds)
{
    // Runs at each draw, so the frame is set only when it differs and the image is loaded only
    // while there is none.
    if (background->frame() != bounds)
        background->setFrame(bounds);
    if (background->image().isNull())
        background->setImage(formBackgroundImage());
}

Label *title(qreal width, const QString &text)
{
    // Leaves 40 points on both sides: a form 300 wide gets a title from 40 to 260.
    auto *label = new Label(QRectF(40, 12, width - 80, 26));
    label->setFont(Font::system(18));
    label->setTextColor(Color::rgb(59, 133, 255));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(text);
    return label;
}

Button *closeButton(qreal width)
{
    // Ends 12 points from the right edge: at width 300 the button spans 258 to 288.
    auto *button = new Button(QRectF(width - 42, 10, 30, 30));
    button->setImage(Images::named(QStringLiteral("img_dlzc_guanbi")));
    return button;
}

TextField *field(const QRectF &frame, const QString &placeholder, bool secure)
{
    auto *field = new TextField(frame);
    field->setFont(Font::system(14));
    field->setPlaceholder(placeholder);
    field->setBackgroundColor(Color::rgb(245, 246, 250));
    field->setBorderWidth(1);
    field->setBorderColor(Color::rgb(220, 224, 232));
    field->setSecureTextEntry(secure);
    return field;
}

Button *textButton(const QRectF &frame, const QString &title)
{
    auto *button = new Button(frame);
    button->setFont(Font::system(12));
    button->setTitle(title);
    button->setTitleColor(Color::rgb(59, 133, 255));
    return button;
}

}  // namespace SignInFormParts
