/*
 * Signs a test member in against a fake server and puts a navigation controller over a tab root
 * into the key window, so that tests can push screens and read what they leave behind. SetUp
 * writes to process-wide state (AppState, UserManager, the key window, the animation flag) and
 * TearDown resets it. A derived fixture that overrides SetUp has to call this one first, since it
 * starts the server and builds the stack.
 */
#pragma once
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/member/MemberReplies.h"
#include "tests/ui/AlertTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

// A tab root with the third tab's badge that records the tab it is asked to show.
class MemberTabRoot : public TabBarRoot {
public:
    MemberTabRoot()
    {
        numberLab = new Label(QRectF(0, 0, 8, 8), view());
        numberLab->setHidden(true);
        AppState::shared()->customTabBar = this;
    }
    int selectedIndex() const override { return m_selected; }
    void setSelectedIndex(int index) override { m_selected = index; }

private:
    // Starts at 3, so a test that expects a switch to tab 3 has to select another tab first, or it
    // passes without any switch.
    int m_selected = 3;
};

// A signed-in member over the tab root at the window's root, against the
// fake operator with a balance of 1288.5 and every gate fact passing.
class MemberTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        // A failure here leaves SetUp at once; GoogleTest then skips the test body but still runs
        // TearDown, which uses neither root nor navigation.
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        server.setDefaultReply(FakeReply::json(QJsonObject{{"flag", 1}, {"msg", ""}, {"result", QJsonArray()}}));
        member_replies::scriptMember(server, 1288.5);
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        UserManager *user = UserManager::sharedUser();
        user->setMemberid(QStringLiteral("10001"));
        // In an unencoded query the "&x" would start a new parameter, so this value needs
        // percent-encoding to arrive whole.
        user->setGuid(QStringLiteral("g/1+2&x"));
        user->setSessionToken(QStringLiteral("sess"));
        user->setAccessToken(QStringLiteral("acc"));
        user->setNick_name(QStringLiteral("试玩会员"));
        root = new MemberTabRoot;
        navigation = new NavigationController(root);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        // The window gives up its screens first, so the hooks and shared records are not reset
        // under a screen still on display.
        Window::key()->setRootViewController(nullptr);
        closePopUps();
        AppHooks::installed() = {};
        AppState::shared()->resetForTesting();
        UserManager::resetForTesting();
        Animation::setInstant(false);
    }

    // Cancels every alert, shown or waiting, and the toasts.
    static void closePopUps()
    {
        alert_testing::cancelAlerts();
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
    }
    static void tapAlertOk() { EXPECT_TRUE(alert_testing::pressOk()); }
    ViewController *top() const { return navigation->viewControllers().last(); }
    void backToRoot() { navigation->popToRootViewController(false); }

    FakeOperator server;
    MemberTabRoot *root = nullptr;
    NavigationController *navigation = nullptr;
};
