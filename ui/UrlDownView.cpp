/*
 * Lays out the download card, whose button gets its action from the owner through downAction.
 */
#include "ui/UrlDownView.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Label.h"
#include "ui/PopupParts.h"

UrlDownView::UrlDownView() : View(QRectF(0, 0, 280, 182))
{
    setBackgroundColor(Color::white());
    setCornerRadius(4);

    addSubview(PopupParts::headingLabel(QRectF(0, 0, 280, 44), QStringLiteral("发现新版本")));

    Label *message = PopupParts::textLabel(QRectF(20, 54, 240, 50), 14, PopupParts::textGrey());
    // Set here because textLabel() leaves the alignment alone, unlike headingLabel().
    message->setTextAlignment(Qt::AlignHCenter);
    message->setText(QStringLiteral("新版本已发布，请下载安装后继续使用"));
    addSubview(message);

    // Starts 18 below the message's end at 104 and stops at 172, 10 above the card's bottom edge.
    downAction = PopupParts::pictureButton(QRectF(35, 122, 210, 50),
                                           {QStringLiteral("img_gx_lijixiazai"), QStringLiteral("img_gx_lijixiazai_an")});
    addSubview(downAction);
}
