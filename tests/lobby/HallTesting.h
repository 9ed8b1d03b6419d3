#pragma once
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "lobby/HallViewController.h"
#include "platform/views/Animation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/HallReplies.h"
#include "tests/lobby/LobbyTesting.h"
#include "tests/ui/AlertTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

#include <functional>

// A tab root that keeps the block of the sign-in pop-up it was asked to open.
class SignInTabRoot : public BadgeTabRoot {
public:
    void checkShouYeIsLogin(std::function<void(const QString &)> block) override { signedIn = std::move(block); }
    std::function<void(const QString &)> signedIn;
};

// The home screen over the tab root, on the navigation controller at the
// window's root, against the fake operator with the home screen's replies.
class HallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        hall_replies::script(server);
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        root = new SignInTabRoot;
        navigation = new NavigationController(root);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
        closePopUps();
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(nullptr);
        closePopUps();
        delete AppState::shared()->assistiveTouch.data();
        AppState::shared()->resetForTesting();
        UserManager::resetForTesting();
        Screen::setTall(false);
        Animation::setInstant(false);
    }

    static void signIn()
    {
        UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
        UserManager::sharedUser()->setGuid(QStringLiteral("g/1+2"));
    }
    // Pushes a new home screen and waits until it has loaded.
    HallViewController *showHall()
    {
        auto *hall = new HallViewController;
        navigation->pushViewController(hall, false);
        waitUntilLoaded(hall);
        return hall;
    }
    // Its banner reply has come and the veil over its first requests is gone,
    // so a tap reaches the screen.
    static void waitUntilLoaded(HallViewController *hall)
    {
        testing_support::waitUntil([hall] { return hall->titleBool && !veilShown(); });
    }
    // The veil over the screen's first requests, which stays until both are answered.
    static bool veilShown()
    {
        return !view_testing::findViews([](View *view) {
                    return qobject_cast<LoadVeil *>(view) && view_testing::isShown(view);
                }).isEmpty();
    }
    // Cancels every alert, shown or waiting, and the toasts.
    static void closePopUps()
    {
        alert_testing::cancelAlerts();
        Common::unShowNoNetWork();
    }
    static void closeAlert() { EXPECT_TRUE(alert_testing::pressOk()); }

    FakeOperator server;
    SignInTabRoot *root = nullptr;
    NavigationController *navigation = nullptr;
};
