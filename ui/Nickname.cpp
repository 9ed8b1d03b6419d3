/*
 * Lays out a white card with a prompt, a text field, a red message line and two buttons. The card
 * has no behaviour of its own: NicknamePopup sets the buttons' actions, reads the field and fills
 * the red line through the public members.
 */
#include "ui/Nickname.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "ui/PopupParts.h"

Nickname::Nickname() : View(QRectF(0, 0, 280, 220))
{
    setBackgroundColor(Color::white());
    setCornerRadius(4);

    addSubview(PopupParts::headingLabel(QRectF(0, 0, 280, 44), QStringLiteral("设置昵称")));

    Label *prompt = PopupParts::textLabel(QRectF(25, 44, 230, 20), 13, PopupParts::textGrey());
    prompt->setText(QStringLiteral("进入房间前，请先设置您的昵称"));
    addSubview(prompt);

    // With 25 left free on each side the field fills the width: 25 + 230 + 25 = 280.
    nickText = new TextField(QRectF(25, 72, 230, 40));
    nickText->setFont(Font::system(15));
    nickText->setPlaceholder(QStringLiteral("请输入昵称"));
    nickText->setBorderWidth(1);
    nickText->setBorderColor(Color::rgb(221, 221, 221));
    nickText->setCornerRadius(4);
    addSubview(nickText);

    // Starts without text, just under the field's end at 72 + 40 = 112, so a message appears
    // without moving the button.
    tishiLab = PopupParts::textLabel(QRectF(25, 114, 230, 20), 12, Color::rgb(240, 60, 60));
    addSubview(tishiLab);

    querenBut = PopupParts::pictureButton(QRectF(35, 150, 210, 50),
                                          {QStringLiteral("img_nicheng_qd_chang"), QStringLiteral("img_nicheng_qd_an_chang")});
    addSubview(querenBut);
    quxiaoBut = new Button(QRectF(240, 7, 30, 30));
    quxiaoBut->setImage(Images::named(QStringLiteral("img_dlzc_guanbi")));
    addSubview(quxiaoBut);
}
