/*
 * Common ground for the tests of the agency screens. SetUp starts a fake operator with the local
 * data set, signs in a member, catches images meant for the album and shows a navigation
 * controller. A test then opens its screen, acts on it and reads the recorded requests or the
 * alerts on display. Window, user, album writer and animation setting are shared by the whole
 * process, so TearDown puts them back for the next test.
 */
#pragma once
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "agency/ShareSheet.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageCache.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/SystemAlert.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/agency/AgencyReplies.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QUrlQuery>

// The fake operator answering the agency screens from the local data set,
// member 10001 signed in, a navigation controller at the window's root and
// an album that keeps what it is given.
class AgencyScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Animations finish at once, so tests need not wait for them; TearDown switches them back
        // on.
        Animation::setInstant(true);
        ImageCache::shared().clearMemory();
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        agency_replies::serve(server, agency_replies::dataSet());
        signIn();
        // The writer captures this fixture and must be taken out in TearDown, or a later save
        // would write into a destroyed object. Each image is kept whatever albumError says.
        PhotoAlbum::setWriter([this](const QImage &image) {
            album << image;
            return albumError;
        });
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        closeAlerts();
        // Sheets and system alerts stand on the window, over whatever root comes next.
        for (View *overlay : view_testing::findViews([](View *view) {
                 // The views are collected first and deleted afterwards, so the view tree does not
                 // change while it is being searched.
                 return qobject_cast<ShareSheet *>(view) || qobject_cast<ActionSheet *>(view) ||
                        qobject_cast<SystemAlert *>(view);
             }))
            delete overlay;
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
        PhotoAlbum::setWriter({});
        UserManager::sharedUser()->setMemberid({});
        UserManager::sharedUser()->setGuid({});
        Window::key()->setRootViewController(nullptr);
        Animation::setInstant(false);
    }

    static void signIn()
    {
        UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
        // The slash and the plus are deliberate: a guid put into a query without escaping would
        // not come back the same.
        UserManager::sharedUser()->setGuid(QStringLiteral("g/1+2"));
    }
    template <typename Screen>
    Screen *open(Screen *screen)
    {
        navigation->pushViewController(screen, false);
        // Lays the screen out right away, so frames and subviews can be read as soon as this
        // returns. The concrete type is handed back to spare the test a cast.
        screen->view()->layoutIfNeeded();
        return screen;
    }
    // The one query of the only request to `path`.
    QUrlQuery onlyQuery(const QString &path)
    {
        const QList<RecordedRequest> requests = server.requests(path);
        // A wrong count is reported but does not stop the test, so an empty query is returned when
        // there is no first request to read.
        EXPECT_EQ(requests.size(), 1) << path.toStdString();
        return requests.isEmpty() ? QUrlQuery() : requests.first().query;
    }
    static QString decoded(const QUrlQuery &query, const QString &key)
    {
        // Full decoding turns %2B back into a plus, which lets tests compare with the plain value.
        return query.queryItemValue(key, QUrl::FullyDecoded);
    }
    // The text of the app's alert on screen, or empty.
    static QString alertText() { return alert_testing::alertLabels().join(QLatin1Char('|')); }
    static void closeAlerts() { alert_testing::closeAlerts(); }
    static SystemAlert *systemAlert()
    {
        const QList<View *> alerts =
            view_testing::findViews([](View *view) { return qobject_cast<SystemAlert *>(view) != nullptr; });
        // Takes the last match when several alerts are up, or null when there is none.
        return alerts.isEmpty() ? nullptr : static_cast<SystemAlert *>(alerts.last());
    }

    FakeOperator server;
    NavigationController *navigation = nullptr;
    QList<QImage> album;
    // Handed back by the album writer; a test sets it before saving to choose what the writer
    // reports.
    QString albumError;
};
