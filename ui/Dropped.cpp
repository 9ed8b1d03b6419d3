/*
 * Lays out a fixed white card with a heading, a message and one button, and leaves the button's
 * action to whoever creates the card.
 */
#include "ui/Dropped.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "ui/PopupParts.h"

Dropped::Dropped() : View(QRectF(0, 0, 280, 190))
{
    setBackgroundColor(Color::white());
    setCornerRadius(4);

    tishi2 = PopupParts::headingLabel(QRectF(0, 0, 280, 44), QStringLiteral("下线通知"));
    addSubview(tishi2);

    // The margins centre the content in the 280 width: 30 + 220 + 30 for the message, 35 + 210 +
    // 35 for the button.
    tishi1 = PopupParts::textLabel(QRectF(30, 56, 220, 60), 13, PopupParts::textGrey());
    tishi1->setLineSpacing(5);
    tishi1->setText(QStringLiteral("您的账号已在其他设备登录或登录已失效，请重新登录。"));
    addSubview(tishi1);

    knowButton = PopupParts::pictureButton(QRectF(35, 130, 210, 50),
                                           {QStringLiteral("img_cz_anniu_wd"), QStringLiteral("img_cz_anniu_wd_an")});
    addSubview(knowButton);
}
