#pragma once
#include "Common/AppHooks.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/offline_wallet/OfflineWalletDesk.h"
#include "tests/ui/AlertTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QAccessible>

// The fake operator with its offline desk, member 10001 signed in, and a
// navigation controller over a plain screen as the window's root, on which
// a case pushes the screen it tries.
class OfflineWalletTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        desk.serve(server);
        signIn(QStringLiteral("10001"));
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        closePopUps();
        AppHooks::installed() = {};
        Window::key()->setRootViewController(nullptr);
        UserManager::sharedUser()->setMemberid({});
        UserManager::sharedUser()->setGuid({});
        Animation::setInstant(false);
    }

    static void signIn(const QString &memberid)
    {
        UserManager::sharedUser()->setMemberid(memberid);
        UserManager::sharedUser()->setGuid(QStringLiteral("g/1+2"));
        UserManager::sharedUser()->setUser_name(QStringLiteral("trial01"));
    }
    // Pushes `screen` and waits until the requests it made are answered.
    template <typename Screen>
    Screen *open(Screen *screen)
    {
        navigation->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        settle();
        return screen;
    }
    // Waits until every request under way is answered and its reply applied.
    static void settle() { EXPECT_TRUE(testing_support::waitUntilAnswered()); }
    // The query values of the requests to `path`, key by key, fully decoded.
    QList<int> askedPages(const QString &path) const
    {
        QList<int> pages;
        for (const RecordedRequest &request : server.requests(path))
            pages << request.query.queryItemValue(QStringLiteral("page")).toInt();
        return pages;
    }
    static QString decoded(const RecordedRequest &request, const QString &key)
    {
        return request.query.queryItemValue(key, QUrl::FullyDecoded);
    }
    // Taps the back button of the screen on top.
    static bool tapBack()
    {
        const QList<View *> back = view_testing::findViews([](View *view) {
            return qobject_cast<Button *>(view) && QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) == QStringLiteral("返回");
        });
        return !back.isEmpty() && view_testing::tap(back.last());
    }
    // Whether an alert with `text` stands on the window.
    static bool alertShows(const QString &text)
    {
        return CustomAlertView::sharedAlert()->blackView() && view_testing::findLabel(text);
    }
    static void pressAlertOk() { EXPECT_TRUE(alert_testing::pressOk()); }
    static void closePopUps()
    {
        alert_testing::cancelAlerts();
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
    }
    // `count` rows made by `row` from 1 up.
    template <typename Make>
    static QJsonArray rows(int count, Make row)
    {
        QJsonArray made;
        for (int i = 1; i <= count; ++i)
            made.append(row(i));
        return made;
    }

    FakeOperator server;
    OfflineWalletDesk desk;
    NavigationController *navigation = nullptr;
};
