#pragma once
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/views/Animation.h"
#include "platform/views/Application.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

namespace recharge_testing {

using namespace recharge_replies;

// The public address as the app keeps it: enciphered and already percent-escaped.
inline const QString clientIp = QStringLiteral("q8Zr%2Bx%2FA1w%3D%3D");
// A guid that changes meaning when put into a query unencoded.
inline const QString awkwardGuid = QStringLiteral("g/1+2&amount=1");

// A tab root with the recharge guide's views, as the app's tab bar makes
// them, whose selected tab a case sets; it counts the binding panels asked for.
class GuideTabRoot : public TabBarRoot {
public:
    GuideTabRoot()
    {
        makeRechargeOverlayViews();
        yanchiC = true;
        AppState::shared()->customTabBar = this;
    }
    int selectedIndex() const override { return selected; }
    void tanchuNewUserReg() override { ++bindingPanels; }

    int selected = 1;
    int bindingPanels = 0;
};

inline QStringList shownAlertTexts()
{
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    QStringList texts;
    if (!alert->tishiImag())
        return texts;
    for (View *view : view_testing::findViews([alert](View *v) {
             return qobject_cast<Label *>(v) && v->isDescendantOf(alert->tishiImag());
         }))
        texts << static_cast<Label *>(view)->text();
    return texts;
}

// The alert on screen shows `text`.
inline bool alertShows(const QString &text)
{
    return testing_support::waitUntil([&text] { return shownAlertTexts().contains(text); });
}

inline void pressAlertOk() { EXPECT_TRUE(alert_testing::pressOk()); }

// Waits until every request under way is answered and its reply applied.
inline void settle() { EXPECT_TRUE(testing_support::waitUntilAnswered()); }

inline int overlaysLeft()
{
    return int(view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view) != nullptr; }).size());
}

// A signed-in member, the network up and the fake operator as the server;
// a navigation controller over the guide's tab root at the window's root.
class RechargeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
        UserManager::sharedUser()->setGuid(awkwardGuid);
        UserManager::sharedUser()->setUser_name(QStringLiteral("tester"));
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        AppState::shared()->WANIPAdress = clientIp;
        Application::setURLOpener([this](const QUrl &url) { opened << url; });
        Application::setCanOpenURL([this](const QUrl &url) { return installed.contains(url.scheme()) || url.scheme().startsWith("http"); });
        PhotoAlbum::setWriter([this](const QImage &image) {
            saved << image;
            return albumRefuses ? QStringLiteral("denied") : QString();
        });
        root = new GuideTabRoot;
        navigation = new NavigationController(root);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        alert_testing::cancelAlerts();
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
        Window::key()->setRootViewController(nullptr);
        Application::setURLOpener({});
        Application::setCanOpenURL({});
        PhotoAlbum::setWriter({});
        UserManager::resetForTesting();
        AppState::shared()->resetForTesting();
        Animation::setInstant(false);
    }

    FakeOperator server;
    GuideTabRoot *root = nullptr;
    NavigationController *navigation = nullptr;
    QList<QUrl> opened;
    QStringList installed;
    QList<QImage> saved;
    bool albumRefuses = false;
};

}  // namespace recharge_testing
