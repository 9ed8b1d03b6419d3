#pragma once
#include "Common/UserManager.h"
#include "lobby/DynamicsViewController.h"
#include "platform/core/Clock.h"
#include "platform/views/Animation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/MessageDesk.h"
#include "tests/lobby/LobbyTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

// The tab root as the app has it: the window's navigation controller over
// it, the notices tab in a navigation controller of its own on its view.
class NoticesTabRoot : public BadgeTabRoot {
public:
    explicit NoticesTabRoot(ViewController *tab) : m_tab(new NavigationController(tab))
    {
        addChildViewController(m_tab);
        view()->addSubview(m_tab->view());
        view()->addSubview(numberLab);
    }

private:
    NavigationController *m_tab;
};

inline const QString messageListPath = QStringLiteral("/api/user/GetMessageList");
inline const QString markReadPath = QStringLiteral("/api/user/UpdateIsRead");

inline QJsonObject noticeEntry(int id, const QString &addTime, const QString &title = {})
{
    return QJsonObject{{"Id", id},
                       {"Title", title.isEmpty() ? QStringLiteral("公告%1").arg(id) : title},
                       {"Message", QStringLiteral("公告%1的内容").arg(id)},
                       {"Add_Time", addTime}};
}

inline QJsonObject messageEntry(int id, const QString &memberid, const QString &isRead, const QString &addTime)
{
    return QJsonObject{{"Id", id},
                       {"Title", QStringLiteral("消息%1").arg(id)},
                       {"Message", QStringLiteral("消息%1的内容").arg(id)},
                       {"Add_Time", addTime},
                       {"MemberId", memberid},
                       {"IsRead", isRead}};
}

// `count` notices dated `addTime`, ids from `firstId` up.
inline QJsonArray noticeEntries(int firstId, int count, const QString &addTime)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(noticeEntry(firstId + i, addTime));
    return entries;
}

// The fake operator with its message desk, member 10001 signed in, and the
// clock on 15 June 2026 at noon (UTC, the zone of the test process).
class NoticesScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        desk.serve(server);
        const qint64 now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        Clock::setSource([now] { return now; });
        UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(nullptr);
        UserManager::sharedUser()->setMemberid({});
        Animation::setInstant(false);
    }

    // The notices tab shown in its tab root, once its first requests are answered.
    DynamicsViewController *showTab()
    {
        auto *tab = new DynamicsViewController;
        root = new NoticesTabRoot(tab);
        navigation = new NavigationController(root);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
        settle();
        return tab;
    }
    // Runs until every request under way is answered and its reply applied.
    static void settle() { EXPECT_TRUE(testing_support::waitUntilAnswered()); }
    // The requests of one form of the message list, by their query.
    QList<RecordedRequest> listRequests(const QString &type, const QString &isRead) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : server.requests(messageListPath))
            if (request.query.queryItemValue(QStringLiteral("type")) == type &&
                request.query.queryItemValue(QStringLiteral("Isread")) == isRead)
                found << request;
        return found;
    }
    QList<int> askedPages(const QString &type) const
    {
        QList<int> pages;
        for (const RecordedRequest &request : listRequests(type, QStringLiteral("-1")))
            if (request.query.queryItemValue(QStringLiteral("pagesize")) == QLatin1String("10"))
                pages << request.query.queryItemValue(QStringLiteral("page")).toInt();
        return pages;
    }
    // Leaves the tab for a pushed screen and comes back, as the member does.
    void showTabAgain()
    {
        navigation->pushViewController(new ViewController, false);
        navigation->popViewController(false);
        settle();
    }

    FakeOperator server;
    MessageDesk desk;
    NoticesTabRoot *root = nullptr;
    NavigationController *navigation = nullptr;
    DynamicsViewController *tab = nullptr;
};
