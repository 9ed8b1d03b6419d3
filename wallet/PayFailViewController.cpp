/*
 * Lays out the failure screen when its view loads: a label, a mark placed from the label's frame
 * and a button with its own pressed picture. The button and the navigation bar's back entry share
 * goBackBtnClick(), which pops a single screen.
 */
#include "wallet/PayFailViewController.h"

#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"

void PayFailViewController::viewDidLoad()
{
    FatherViewController::viewDidLoad();
    setNavTitleImg(QStringLiteral("img_chongzhishibai_zi"));
    setNavLeftMenuBtn(QStringLiteral("back"));
    const qreal width = Screen::width();

    auto *label = new Label(QRectF((width - 80) / 2, 120, 80, 20));
    label->setFont(Font::system(15));
    label->setTextColor(Color::rgb(51, 51, 51));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(QStringLiteral("充值失败"));
    view()->addSubview(label);
    // The mark ends 1 point left of the label and shares its vertical centre: the label runs from
    // 120 to 140, so the mark, 27 high, starts at 116.5.
    auto *mark = new ImageView(QRectF(label->frame().left() - 1 - 27, label->frame().center().y() - 13.5, 27, 27));
    mark->setImageNamed(QStringLiteral("img_ccsb_chongzhishibai"));
    view()->addSubview(mark);
    auto *back = new Button(QRectF((width - 300) / 2, 200, 300, 36));
    back->setBackgroundImage(Images::named(QStringLiteral("img_ccsb_fanhui")), Button::State::Normal);
    back->setBackgroundImage(Images::named(QStringLiteral("img_ccsb_fanhui_an")), Button::State::Highlighted);
    back->setAction([this] { goBackBtnClick(); });
    view()->addSubview(back);
}

void PayFailViewController::goBackBtnClick()
{
    // Outside a navigation stack there is nothing to pop, and the tap has no effect.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void PayFailViewController::leftMenuBtnClick() { goBackBtnClick(); }
