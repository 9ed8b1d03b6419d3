#pragma once
#include "Common/AppHooks.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "chatroom/views/BettingPanel.h"
#include "chatroom/views/ChatRoomViewController.h"
#include "chatroom/views/RoomRowView.h"
#include "customer_service/KeFuEntry.h"
#include "platform/core/ManualClock.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TextView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/chatroom/RoomServers.h"
#include "tests/support/TestSupport.h"
#include "ui/ChatCell.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

// The room screen of room 12 of lottery 1 on the test servers, for a signed-in member.

inline const QString totalInfo = QStringLiteral("/api/betting/GetTotalInfo");
inline const QString myMemberID = QStringLiteral("10001");

inline QJsonObject historyItem(const QString &memberid, const QString &nickname, const QString &type,
                               const QString &body, int grade)
{
    return QJsonObject{{"memberid", memberid}, {"nickname", nickname}, {"messagetype", type.toInt()}, {"body", body},
                       {"roomid", "12"}, {"sendtime", 1772337000}, {"usergrade", grade}};
}

// The combined issue reply: issue 901234 with `second` seconds left at 12:00 in lottery 1.
inline QJsonObject totalInfoReply(qint64 second)
{
    return QJsonObject{
        {"flag", 1},
        {"usergrade", 6},
        {"GetCurrentIssue", QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:00"}, {"second", second}, {"issale", 1},
                                        {"result", QJsonObject{{"Issue", "901234"}, {"Status", 0}}}}},
        {"GetPreIssue", QJsonObject{{"flag", 1}, {"RealWin", "大,单,大单"},
                                    {"result", QJsonObject{{"Issue", "901233"}, {"RealResult", "3,5,7"}, {"SumValue", "15"},
                                                           {"Result_Time", "2026-03-01 11:55:00"}, {"Status", 1}}}}},
        {"GetUserAmount", QJsonObject{{"flag", 1}, {"result", "1250.50"}}},
    };
}

class ChatRoomScreenTest : public RoomServersTest {
protected:
    void SetUp() override
    {
        RoomServersTest::SetUp();
        if (HasFatalFailure())
            return;
        Animation::setInstant(true);
        static int count = 0;
        account = QStringLiteral("screen%1").arg(++count);
        signInRoomMember(*chatServer, account, {QStringLiteral("小明"), {}, QStringLiteral("6"), myMemberID});
        server.on("GET", QStringLiteral("/api/room/GetRoomRule"),
                  FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"minsinglebe", 10}, {"singlebet", 5000}}}}));
        server.on("GET", QStringLiteral("/api/room/GetNoWordUserStatus"),
                  FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"state", 0}}}}));
        server.on("GET", QStringLiteral("/api/betting/GetRoomRuleInfo"),
                  FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray{}}}));
        server.on("GET", QStringLiteral("/Api/Room/GetRoomTop10Chats"),
                  FakeReply::json(QJsonObject{{"flag", 1}, {"result", historyItems}}));
        server.on("GET", totalInfo, [this](const RecordedRequest &) { return FakeReply::json(totalInfoReply(secondsLeft)); });
        server.on("GET", QStringLiteral("/Api/Betting/GetPreIssue"),
                  FakeReply::json(totalInfoReply(secondsLeft).value("GetPreIssue").toObject()));
        XMPPManager::sharedManager()->setAcceptGroup(nullptr, {});
        // The service button as the app wires it.
        AppHooks::installed().roomCustomerService = {KeFuEntry::initHub, KeFuEntry::openFromRoom};
        // The chat guide was dismissed today; its own test shows it.
        UserDefaults::standard().setString(QStringLiteral("today"), QString::number(guideDismissedOn));
        UserDefaults::standard().setString(QStringLiteral("todayPeilv"), QString::number(guideDismissedOn));
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        EXPECT_TRUE(testing_support::waitUntil([] {
            CustomAlertView *alert = CustomAlertView::sharedAlert();
            if (alert->blackView())
                alert->DetermineTishi();
            if (alert->tishiBottonView())
                alert->gentouDismiss();
            return !alert->blackView() && !alert->tishiBottonView();
        }));
        // A toast's removal is due on this case's clock, which stops here: it must not cover the next case's taps.
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
        // The room leaves its chat when its screen goes: before the next case signs in to room 12.
        const QPointer<NavigationController> shown = navigation;
        Window::key()->setRootViewController(nullptr);
        XMPPManager::sharedManager()->disconnect();
        EXPECT_TRUE(testing_support::waitUntil([&] { return shown.isNull(); }));
        UserManager::sharedUser()->resetForTesting();
        AppHooks::installed().roomCustomerService = {};
        Animation::setInstant(false);
    }

    // Pushes room 12 of lottery 1 and waits until it is signed in and its start-up chain is through.
    ChatRoomViewController *enter()
    {
        ChatRoomViewController *screen = push();
        waitUntilEntered(screen);
        return screen;
    }
    // Pushes room 12 of lottery 1: its view is loaded and its first requests are on their way.
    ChatRoomViewController *push()
    {
        auto *screen = new ChatRoomViewController;
        screen->setTitleStr(QStringLiteral("房间"));
        screen->setRoomID(QStringLiteral("12"));
        screen->setRoomID2(2);
        screen->setLotteryID(1);
        screen->setTitleArray({QStringLiteral("北京28 回水厅"), QStringLiteral("初级房")});
        screen->setRoom_level(QStringLiteral("1"));
        navigation->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        return screen;
    }
    void waitUntilEntered(ChatRoomViewController *screen)
    {
        EXPECT_TRUE(testing_support::waitUntil([] { return XMPPManager::sharedManager()->isConnectIM(); }));
        EXPECT_TRUE(server.waitForRequests(totalInfo, 1));
        EXPECT_TRUE(testing_support::waitUntil([screen] { return welcomed(screen->room()->list()); }));
        EXPECT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_TRUE(testing_support::waitUntil([screen] { return !screen->touZhuPanel->isFillingPickers(); }));
    }
    // The row view that the cell of `row` shows, scrolling it into view first.
    static RoomRowView *rowView(ChatRoomViewController *screen, int row)
    {
        ChatCell *shown = cell(screen, row);
        return shown ? qobject_cast<RoomRowView *>(shown->rowView()) : nullptr;
    }
    // The row view of a text that another member sent to the room, once it has come; its
    // text's container carries the tag 1.
    RoomRowView *textBubbleFromAnotherMember(ChatRoomViewController *screen, const QString &text)
    {
        const QVariantMap member{{QStringLiteral("nickname"), QStringLiteral("路人甲")},
                                 {QStringLiteral("usergrade"), QStringLiteral("3")},
                                 {QStringLiteral("memberid"), QStringLiteral("30003")}};
        if (!chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), text, member))
            return nullptr;
        const RoomMessageList &list = screen->room()->list();
        if (!testing_support::waitUntil([&] { return list.count() > 0 && list.arrModelData().last().kind == RoomRow::Kind::Text; }))
            return nullptr;
        RoomRowView *bubble = rowView(screen, int(list.count() - 1));
        return bubble && bubble->viewWithTag(1) ? bubble : nullptr;
    }
    // The table takes the rows the list took in a turn once that turn is over.
    static ChatCell *cell(ChatRoomViewController *screen, int row)
    {
        EXPECT_TRUE(testing_support::waitForQueuedWork());
        screen->chatTableView->scrollToRow({0, row}, TableView::ScrollPosition::Middle, false);
        screen->chatTableView->layoutIfNeeded();
        return qobject_cast<ChatCell *>(screen->chatTableView->cellForRow({0, row}));
    }
    // Types the text into the input bar and presses the Send key.
    static bool send(ChatRoomViewController *screen, const QString &text)
    {
        if (!view_testing::typeInto(screen->textView, text))
            return false;
        QTest::keyClick(screen->textView->editor(), Qt::Key_Return);
        return testing_support::waitForQueuedWork();
    }
    static int rows(ChatRoomViewController *screen) { return screen->chatTableView->numberOfRows(0); }
    // The member drags the list down, a few times at most, until he reads far above its end.
    bool dragFarAboveTheEnd(ChatRoomViewController *screen)
    {
        TableView *table = screen->chatTableView;
        const RoomMessageList &list = screen->room()->list();
        const QRectF onScreen = table->convertRect(table->bounds(), nullptr);
        for (int drags = 0; drags < 5 && !list.isChatTableViewScrollNOBottom; ++drags) {
            view_testing::drag(QPointF(onScreen.center().x(), onScreen.top() + 20),
                               QPointF(onScreen.center().x(), onScreen.bottom() - 20), 0.3, 10);
            if (!testing_support::waitUntil([&] {
                    time.advance(20);
                    return !table->isDecelerating();
                }))
                return false;
        }
        return list.isChatTableViewScrollNOBottom;
    }

    ManualClock time{1772337600000};  // 2026-03-01 12:00:00 GMT+8
    QString account;
    QJsonArray historyItems;
    qint64 secondsLeft = 200;
    qint64 guideDismissedOn = 1772294400;  // 2026-03-01 00:00 GMT+8
    NavigationController *navigation = nullptr;
};
