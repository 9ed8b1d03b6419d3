/*
 * Shows that a recharge succeeded and for what amount, and offers the way on to the records. The
 * views are stacked, each placed from the bottom of the one above, and `moneyStr` must be set
 * before the view loads, as it is read only then.
 */
#include "wallet/ChatResultVC.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "wallet/RechLog.h"

void ChatResultVC::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_chongzhichenggong_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    // topLine1 is a position, but topLine2 is the gap above the button. On a tall screen they are
    // 104 and 102: the mark ends at 164, the amount at 236, and the button starts at 338.
    const qreal extra = Screen::isTallScreen() ? 24 : 0;
    topLine1 = 80 + extra;
    topLine2 = 78 + extra;
    const qreal width = Screen::width();

    auto *mark = new ImageView(QRectF((width - 60) / 2, topLine1, 60, 60));
    mark->setImageNamed(QStringLiteral("img_chongzhichenggong"));
    view()->addSubview(mark);
    czResult = new Label(QRectF(0, mark->frame().bottom() + 16, width, 24));
    czResult->setFont(Font::system(17));
    czResult->setTextColor(Color::rgb(51, 51, 51));
    czResult->setTextAlignment(Qt::AlignHCenter);
    czResult->setText(QStringLiteral("充值成功"));
    view()->addSubview(czResult);
    czMoney = new Label(QRectF(0, czResult->frame().bottom() + 10, width, 22));
    czMoney->setFont(Font::system(15));
    czMoney->setTextColor(Color::rgb(255, 102, 0));
    czMoney->setTextAlignment(Qt::AlignHCenter);
    czMoney->setText(moneyStr);
    view()->addSubview(czMoney);
    wanchengBut = new Button(QRectF((width - 300) / 2, czMoney->frame().bottom() + topLine2, 300, 40));
    wanchengBut->setBackgroundImage(Images::named(QStringLiteral("img_czcg_wancheng")), Button::State::Normal);
    wanchengBut->setBackgroundImage(Images::named(QStringLiteral("img_czcg_wancheng_an")), Button::State::Highlighted);
    wanchengBut->setAction([this] { wanchengAction(); });
    view()->addSubview(wanchengBut);
}

void ChatResultVC::wanchengAction()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *records = new RechLog;
    // Set before the push, so that the records screen has it when its view loads.
    records->isChatRechargeTV = true;
    navigation->pushViewController(records, true);
}

// Goes to the root instead of one step back, so the member does not return to the payment page of
// an order already paid.
void ChatResultVC::leftMenuBtnClick()
{
    if (NavigationController *navigation = navigationController())
        navigation->popToRootViewController(true);
}
