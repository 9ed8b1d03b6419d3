/*
 * Fills the screen once, when its view loads: the number in a rounded white label under the
 * navigation bar, and a wide button 40 points below it that pops the screen.
 */
#include "account/ShowPhone.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

void ShowPhone::viewDidLoad()
{
    AccountScreen::viewDidLoad();
    setNavTitleImg(QStringLiteral("shoujibangding-zi"));
    const qreal y = navigationViewHeight() + 30;
    phone = new Label(QRectF(30, y, Screen::width() - 60, rowHeight));
    phone->setCornerRadius(5);
    phone->setClipsToBounds(true);
    phone->setBackgroundColor(Color::white());
    phone->setFont(Font::system(16));
    phone->setTextColor(Color::rgb(51, 51, 51));
    phone->setTextAlignment(Qt::AlignCenter);
    // The number is copied into the text here, so a later setPhoneStr() changes phoneStr() but not
    // the label.
    phone->setText(QStringLiteral("手机号: %1").arg(m_phoneStr));
    view()->addSubview(phone);
    quedingBtn = addWideButton(y + rowHeight + 40, QStringLiteral("img_xgzl_queding"),
                                    QStringLiteral("img_xgzl_queding_an"));
    quedingBtn->setAccessibleName(QStringLiteral("确定"));
    quedingBtn->setAction([this] { queding(); });
}
