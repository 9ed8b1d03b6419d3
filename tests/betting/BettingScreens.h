#pragma once
#include "Common/UserManager.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TableView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>

// A window with a navigation stack over an empty root, the fake operator
// as the server and a signed-in member 1001. The server answers the pages
// of one list path from `pages` (an empty page where none is scripted).
class BettingScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        UserManager::sharedUser()->setMemberid(QStringLiteral("1001"));
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        alert_testing::closeAlerts();
        LoadVeil::instance()->dismiss();
        Window::key()->setRootViewController(nullptr);
        UserManager::sharedUser()->setMemberid({});
        Animation::setInstant(false);
    }

    void answerPagesOf(const QString &path)
    {
        listPath = path;
        server.on("GET", path, [this](const RecordedRequest &request) {
            return pages.value(request.query.queryItemValue(QStringLiteral("page")).toInt(),
                               FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray()}}));
        });
    }
    // The pages asked so far, in order. A dropped connection may be retried
    // by the network layer, so a page may stand twice in a row.
    QList<int> askedPages() const
    {
        QList<int> asked;
        for (const RecordedRequest &request : server.requests(listPath))
            asked << request.query.queryItemValue(QStringLiteral("page")).toInt();
        return asked;
    }
    int requestCount() const { return int(server.requests(listPath).size()); }
    bool waitForRequests(int count) { return server.waitForRequests(listPath, count); }

    void push(ViewController *screen)
    {
        navigation->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
    }

    // Scrolls the table to its top, drags the content down from there and
    // lets it spring back.
    void pullDown(TableView *table)
    {
        table->setContentOffset(table->minimumContentOffset());
        const QRectF area = table->convertRect(table->bounds(), nullptr);
        view_testing::drag(QPointF(180, area.top() + 40), QPointF(180, area.top() + 300), 0.3, 12);
        clock.advance(500);
    }
    // Scrolls the table to its end, drags the content up from there and lets it settle.
    void pullUp(TableView *table)
    {
        table->setContentOffset(table->maximumContentOffset());
        const QRectF area = table->convertRect(table->bounds(), nullptr);
        view_testing::drag(QPointF(180, area.bottom() - 40), QPointF(180, area.bottom() - 300), 0.3, 12);
        clock.advance(500);
    }

    ManualClock clock;  // held: the glides and delays of the screens move with it
    FakeOperator server;
    QString listPath;
    QMap<int, FakeReply> pages;  // replies by page number
    NavigationController *navigation = nullptr;
};
