/*
 * Turns taps on the member page into screens. A menu button's tag gives the row's position, the
 * row at that position gives its number, and the number picks the screen pushed on the tab bar
 * root.
 */
#include "account/MineViewController.h"

#include "Common/Common.h"
#include "Common/TabBarRoot.h"
#include "account/AboutUsVC.h"
#include "account/AccountViewController.h"
#include "account/alertInfoVC.h"
#include "account/setUpVC.h"
#include "agency/DeleBackgroundVC.h"
#include "agency/DelegateUserViewController.h"
#include "agency/ShareViewController.h"
#include "agency/VipEarnings.h"
#include "agency/backwaterVC.h"
#include "betting/recordVC.h"
#include "platform/views/Button.h"
#include "prizes/LotteryViewController.h"
#include "wallet/purseVC.h"

namespace {

// Must equal the base cellForRow adds when it tags the buttons, or taps would open the wrong row.
constexpr int mineRowTagBase = 1000;

DelegateUserViewController *agentCentre(int type)
{
    // The agent centre reads its mode as its view loads, during the push.
    auto *centre = new DelegateUserViewController;
    centre->setType(type);
    return centre;
}

// The screen of row `value`; null for a row that opens none.
ViewController *targetOf(int value)
{
    switch (value) {
    case 1:
        return new purseVC;
    case 2:
        return new backwaterVC;
    case 3:
        return new LotteryViewController;
    case 4:
        return new AccountViewController;
    case 5:
        return new recordVC;
    case 6:
        return new ShareViewController;
    case 7:
        return agentCentre(2);
    case 8:
        return new VipEarnings;
    case 9:
        return agentCentre(1);
    case 10:
        return new DeleBackgroundVC;
    case 12:
        return new setUpVC;
    case 13:
        return new AboutUsVC;
    // Covers 11, which the caller answers with a notice, and 0, which toInt gives for an empty
    // row.
    default:
        return nullptr;
    }
}

}  // namespace

void MineViewController::cellBtnClicked(Button *button)
{
    const int index = button->tag() - mineRowTagBase;
    // Guards the lookup against a tag that no longer fits the list, which changes with the group
    // type.
    if (index < 0 || index >= logoTitleArray.size())
        return;
    // The number counts, not the position: tag 1002 is index 2, which is row 3 with the lucky draw
    // listed and row 4 without it.
    const int value = logoTitleArray[index].value.toInt();
    if (value == 11) {
        Common::showLoginSuccView(QStringLiteral("此功能暂未开放"));
        return;
    }
    if (ViewController *target = targetOf(value))
        TabBarRoot::push(target);
}

void MineViewController::changeSignBtnClick() { TabBarRoot::push(new alertInfoVC); }
