/*
 * Opens the side menu and the cover from the navigation bar's two menu buttons and keeps their
 * figures fresh. Both taps pass the version gate and then whenSignedIn, which runs the opener at
 * once or after a sign-in. The opened views are added to the tab root's view, not to this
 * screen's, so menue and coverV are tested before the refreshes use them.
 */
#include "lobby/HallViewController.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/TabBarRoot.h"
#include "lobby/CoverView.h"
#include "lobby/MenueCoverView.h"
#include "platform/core/Strings.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "ui/VersionGate.h"
#include "wallet/WalletApi.h"

#include <QJsonObject>

void HallViewController::leftMenuBtnClick()
{
    if (VersionGate::passes())
        whenSignedIn(&HallViewController::openSideMenu);
}

void HallViewController::rightMenuBtnClick()
{
    if (VersionGate::passes())
        whenSignedIn(&HallViewController::showCover);
}

// Takes the opener as a member pointer, so both menus share one sign-in path. Without a tab root
// there is nobody to ask for a sign-in and the tap does nothing.
void HallViewController::whenSignedIn(void (HallViewController::*open)())
{
    if (Common::userIsLogin()) {
        (this->*open)();
        return;
    }
    TabBarRoot *root = AppState::shared()->customTabBar;
    if (!root)
        return;
    QPointer<HallViewController> self(this);
    root->checkShouYeIsLogin([self, open](const QString &) {
        if (self)
            (self.data()->*open)();
    });
}

void HallViewController::openSideMenu()
{
    TabBarRoot *root = AppState::shared()->customTabBar;
    if (!root)
        return;
    menue = new MenueCoverView(QRectF(0, 0, Screen::width(), 0));
    menue->isShow = true;
    root->view()->addSubview(menue);
}

void HallViewController::showCover()
{
    TabBarRoot *root = AppState::shared()->customTabBar;
    if (!root)
        return;
    // The button keeps its pressed picture until the cover calls the expand callback below, which
    // puts the plain one back. The cover hangs on the root's view, so that callback checks that
    // this screen still exists.
    rightMenuImgView()->setImageNamed(QStringLiteral("rightMenuImgan"));
    coverV = new CoverView(Screen::bounds());
    coverV->setJump([](ViewController *screen) { TabBarRoot::push(screen); });
    QPointer<HallViewController> self(this);
    coverV->setExpand([self] {
        if (self)
            self->rightMenuImgView()->setImageNamed(QStringLiteral("rightMenuImg"));
    });
    root->view()->addSubview(coverV);
}

void HallViewController::refreshMenus()
{
    if (!Common::userIsLogin())
        return;
    if (menue) {
        menue->getBankInformation();
        menue->getmessage();
    }
    if (coverV)
        coverV->getBankInformation();
}

void HallViewController::getAmount()
{
    if (menue)
        menue->yuanbaoLab->setText(QStringLiteral("获取中..."));
    httpManager->httpGetManager(
        WalletApi::userAmount(), {}, this,
        [this](const QJsonValue &reply) {
            const QJsonObject answer = reply.toObject();
            // The menu may have been closed or opened while the request ran, so it is tested again
            // here, whether or not it was there at the start.
            if (menue && Strings::textForm(answer.value(QStringLiteral("flag"))) == QLatin1String("1"))
                menue->updataMoneyWithStr(Strings::textForm(answer.value(QStringLiteral("result"))));
        },
        {});
}
