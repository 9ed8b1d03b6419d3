/*
 * Lays out a fixed form from its own width of 276 and leaves all behaviour to its owner, which
 * reaches the parts through the public pointers. The constructor creates each part and adds it at
 * once, the background first so that the others stand over it. Drawing fits the background to the
 * bounds again.
 */
#include "account/loginView.h"

#include "account/SignInFormParts.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"

loginView::loginView() : View(QRectF(0, 0, 276, 270))
{
    const qreal width = bounds().width();
    imag = SignInFormParts::background();
    addSubview(imag);
    loginLab = SignInFormParts::title(width, QStringLiteral("用户登录"));
    addSubview(loginLab);
    deleteBtn = SignInFormParts::closeButton(width);
    addSubview(deleteBtn);

    acountField = SignInFormParts::field(QRectF(25, 68, width - 50, 36), QStringLiteral("请输入账号"));
    acountField->setTag(10);
    addSubview(acountField);
    passWordField = SignInFormParts::field(QRectF(25, 114, width - 50, 36), QStringLiteral("请输入密码"), true);
    passWordField->setTag(11);
    addSubview(passWordField);

    // Centred: (276 - 210) / 2 leaves 33 on each side.
    loginBtn = new Button(QRectF((width - 210) / 2, 162, 210, 50));
    loginBtn->setBackgroundImage(Images::named(QStringLiteral("dl-anniu-chang")));
    addSubview(loginBtn);

    findPass = SignInFormParts::textButton(QRectF(30, 222, 80, 28), QStringLiteral("忘记密码?"));
    addSubview(findPass);
    // Ends 30 before the right edge, mirroring the link on the left.
    zhuceButton = SignInFormParts::textButton(QRectF(width - 110, 222, 80, 28), QStringLiteral("立即注册"));
    addSubview(zhuceButton);
}

void loginView::draw(QPainter &painter)
{
    SignInFormParts::fillBackground(imag, bounds());
    View::draw(painter);
}
