/*
 * Gives the account screens their common behaviour and builds the parts of their form rows. The
 * add methods create a view, place it at the given y, add it to the screen and return it, so a
 * caller can still change it. Rows are placed by fixed margins and the screen width at the time of
 * the call.
 */
#include "account/AccountScreen.h"

#include "Common/DismissKeyboard.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "ui/CustomAlertView.h"

#include <QPointer>

namespace {

constexpr qreal captionWidth = 80;
constexpr qreal sideMargin = 15;
constexpr qreal codeButtonWidth = 100;

}  // namespace

void AccountScreen::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavLeftMenuBtn(QStringLiteral("back"));
    setupForDismissKeyboard(this);
}

void AccountScreen::popScreen()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void AccountScreen::tip(const QString &text, std::function<void()> ok) { tip(this, text, std::move(ok)); }

void AccountScreen::tip(AccountScreen *screen, const QString &text, std::function<void()> ok)
{
    // The alert can outlive the screen, so the handler keeps a QPointer and checks it when OK is
    // tapped. A null `screen` takes the same path: the text is shown and `ok` is not run.
    QPointer<AccountScreen> self(screen);
    CustomAlertView::sharedAlert()->alertViewWithTitle(QStringLiteral("提示"), text,
                                                       [self, ok = std::move(ok)](const QString &) {
                                                           if (self && ok)
                                                               ok();
                                                       });
}

void AccountScreen::setWideTitle(const QString &imageName, qreal width)
{
    setNavTitleImg(imageName);
    QRectF frame = titleImg()->frame();
    // setLeft() moves the left edge and keeps the right one, which changes the width, so
    // setWidth() has to follow it. With a screen of 375 and a width of 200, the image runs from
    // 87.5 to 287.5. The height and vertical place stay as setNavTitleImg() left them.
    frame.setLeft((Screen::width() - width) / 2);
    frame.setWidth(width);
    titleImg()->setFrame(frame);
}

Label *AccountScreen::addCaption(qreal y, const QString &text)
{
    auto *caption = new Label(QRectF(sideMargin, y, captionWidth, rowHeight));
    caption->setFont(Font::system(15));
    caption->setTextColor(Color::rgb(51, 51, 51));
    caption->setText(text);
    view()->addSubview(caption);
    return caption;
}

TextField *AccountScreen::addField(qreal y, const QString &placeholder)
{
    // The field starts where the caption ends, at 15 + 80 = 95; on a screen of 375 it is 265 wide
    // and stops 15 short of the edge.
    const qreal left = sideMargin + captionWidth;
    auto *field = new TextField(QRectF(left, y, Screen::width() - left - sideMargin, rowHeight));
    field->setFont(Font::system(15));
    field->setBackgroundColor(Color::white());
    field->setCornerRadius(4);
    field->setPlaceholder(placeholder);
    field->setBlankLeftView(10);
    // The return key closes the keyboard for whichever field of the screen is being edited.
    field->setShouldReturn([this] {
        view()->endEditing();
        return true;
    });
    view()->addSubview(field);
    return field;
}

Button *AccountScreen::addWideButton(qreal y, const QString &normal, const QString &highlighted)
{
    auto *button = new Button(QRectF(40, y, Screen::width() - 80, rowHeight));
    button->setBackgroundImage(Images::named(normal));
    button->setBackgroundImage(Images::named(highlighted), Button::State::Highlighted);
    view()->addSubview(button);
    return button;
}

Button *AccountScreen::addCodeButton(TextField *codeField)
{
    // Takes the room from the field's present frame, so call it once for a field, after
    // addField(). On a screen of 375 the field shrinks from 265 to 157 and ends at 252; the button
    // runs from 260 to 360, where the field used to end. Title and picture are left to the caller.
    QRectF fieldFrame = codeField->frame();
    fieldFrame.setWidth(fieldFrame.width() - codeButtonWidth - 8);
    codeField->setFrame(fieldFrame);
    auto *button = new Button(QRectF(fieldFrame.right() + 8, fieldFrame.y(), codeButtonWidth, rowHeight));
    button->setTitleColor(Color::white());
    button->setFont(Font::system(13));
    view()->addSubview(button);
    return button;
}
