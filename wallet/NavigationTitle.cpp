/*
 * Creates the title label, adds it to the given view and returns it, so the caller can still
 * change it. On a screen 375 points wide the title gets 215.
 */
#include "wallet/NavigationTitle.h"

#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

Label *addNavigationTitle(View *navigationView, const QString &text)
{
    auto *title = new Label(QRectF(80, Screen::isTallScreen() ? 50 : 30, Screen::width() - 160, 24));
    title->setTextColor(Color::rgb(255, 255, 255));
    title->setTextAlignment(Qt::AlignHCenter);
    title->setFont(Font::system(15));
    title->setText(text);
    navigationView->addSubview(title);
    return title;
}
