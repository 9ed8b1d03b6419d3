#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/LCPanNavigationController.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "account/AccountViewController.h"
#include "account/SignInPopUp.h"
#include "account/alterPassVC.h"
#include "account/loginView.h"
#include "app/AppDelegate.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "app/CustomTabBarViewController.h"
#include "betting/DanShuangImageView.h"
#include "betting/RecentlyTenQiView.h"
#include "betting/ShuZiImageView.h"
#include "betting/TeShuImageView.h"
#include "betting/ZouShiTuVC.h"
#include "betting/recordResultVC.h"
#include "betting/web/PlayWayVC.h"
#include "chatroom/RoomApi.h"
#include "chatroom/menu/ChatCoverView.h"
#include "chatroom/menu/RoomDropDowns.h"
#include "chatroom/views/BettingPanel.h"
#include "chatroom/views/ChatRoomViewController.h"
#include "lobby/HallViewController.h"
#include "lobby/HouseGradesViewController.h"
#include "lobby/HouseListCell.h"
#include "lobby/HouseListViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/Gmt8.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/TextField.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/app/ClientChatProbe.h"
#include "tests/app/LocalRun.h"
#include "tests/fixtures/local/LocalOperator.h"
#include "tests/fixtures/local/LocalRooms.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"
#include "ui/LoadVeil.h"
#include "ui/Mytable.h"
#include "ui/Nickname.h"
#include "wallet/bankVC.h"
#include "wallet/purseVC.h"
#include "wallet/withdrawCashVC.h"
#include "wallet/withdrawCashView.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using testing_support::waitUntil;

namespace {

const QString roomsPath = QStringLiteral("/Api/Room/GetRoomByParentID");
const QString entryPath = QStringLiteral("/api/user/GetIsEnterRoom");
const QString orderPath = QStringLiteral("/Api/Betting/BettingOrder");

// What the road should meet on its way: the member who signs in, the second
// grade of lottery 3 and the room at index 5 of that grade.
struct Road {
    QString account;
    QString password;
    QString memberid;
    bool hasNickname;
    QString gradeID;
    qint64 parentID;
    QString roomTitle;
    QString roomID;
    QStringList titles;
    QString level;
    bool giftInvitation = false;
    int gradeIndex = 1;  // the grade tapped, from the top
};

ViewController *top() { return app_testing::rootNavigation()->topViewController(); }

bool noOverlay()
{
    return waitUntil([] { return view_testing::findViews([](View *v) { return qobject_cast<LoadVeil *>(v); }).isEmpty(); });
}

class RoadToRoomTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { chat = new ProsodyFixture(XMPPManager::chatDomain()); }
    static void TearDownTestSuite()
    {
        delete chat;
        chat = nullptr;
        delete localChat;
        localChat = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(chat->isRunning()) << qPrintable(chat->log());
        app_testing::launchApp();
        qputenv("TAVORAN_CHAT_PORT", QByteArray::number(chat->port()));
        qputenv("TAVORAN_chatCaFile", chat->certificateFile().toUtf8());
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        // A guest on the home screen, with no member record left from an earlier case.
        Common::loginQuit();
        UserManager::sharedUser()->setNick_name({});
        app_testing::server().clear();
        app_testing::rebuildRoot();
    }
    void TearDown() override
    {
        CustomerServiceClient::shared().logout(true);
        local_run::forgetSettings();
        XMPPManager::sharedManager()->disconnect();
        Common::loginQuit();
        app_testing::server().clear();
        app_testing::rebuildRoot();
        // The local run's member keeps its chat password for the next case, whatever this one changed.
        if (localChat)
            localChat->addAccount(QStringLiteral("trial01"), QStringLiteral("123456"));
    }

    // A guest taps lottery 3, unless the sign-in pop-up is open already, and
    // signs in with `account` and `password`.
    void signIn(const QString &account, const QString &password)
    {
        auto *tabBar = AppDelegate::shared()->customTabBar();
        const auto formShown = [tabBar] {
            return tabBar->signIn() && tabBar->signIn()->logView && view_testing::isShown(tabBar->signIn()->logView);
        };
        if (!formShown()) {
            const QList<View *> lottery3 =
                view_testing::findViews([](View *v) { return v->tag() == 1001 && qobject_cast<Button *>(v); });
            ASSERT_EQ(lottery3.size(), 1);
            ASSERT_TRUE(view_testing::tap(lottery3.first()));
            ASSERT_TRUE(waitUntil(formShown));
        }
        loginView *form = tabBar->signIn()->logView;
        form->acountField->setText({});
        form->passWordField->setText({});
        ASSERT_TRUE(view_testing::typeInto(form->acountField, account));
        ASSERT_TRUE(view_testing::typeInto(form->passWordField, password));
        ASSERT_TRUE(waitUntil([form] { return form->loginBtn->isUserInteractionEnabled(); }));
        ASSERT_TRUE(view_testing::tap(form->loginBtn));
    }

    // From the home screen's second lottery button to the room, by taps, on
    // the chat server `chatServer`; a gift invitation after the sign-in is
    // refused, as a member on the way to a room does.
    void walk(const Road &road, ProsodyFixture &chatServer)
    {
        FakeOperator &server = app_testing::server();
        // After the root's public-IP lookups have failed: the member's address is the case's.
        AppState::shared()->WANIPAdress = clientIp;
        auto *tabBar = AppDelegate::shared()->customTabBar();
        auto *home = qobject_cast<HallViewController *>(tabBar->viewControllers().value(0)->viewControllers().value(0));
        ASSERT_TRUE(home);
        if (home->backTiShiImg)
            home->backTiShiImgPressed();
        app_testing::settle();

        ASSERT_NO_FATAL_FAILURE(signIn(road.account, road.password));
        ASSERT_TRUE(waitUntil([] { return qobject_cast<HouseGradesViewController *>(top()); }))
            << alert_testing::alertLabels().join(u'|').toStdString();
        if (road.giftInvitation) {
            Button *refuse = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (refuse = view_testing::findButton(QStringLiteral("残忍拒绝"))); }))
                << "the gift invitation over the grades";
            ASSERT_TRUE(view_testing::tap(refuse));
            ASSERT_TRUE(waitUntil([] { return !view_testing::findButton(QStringLiteral("残忍拒绝")); }));
        }
        auto *grades = qobject_cast<HouseGradesViewController *>(top());
        EXPECT_EQ(grades->lotteryID(), 3);
        ASSERT_TRUE(waitUntil([grades] { return grades->dataArr().size() >= 2; }) && noOverlay());
        EXPECT_EQ(server.requests(roomsPath).first().query.queryItemValue(QStringLiteral("parentID")), QStringLiteral("34"));
        app_testing::settle();

        // The grade (by default the second).
        const int gradeTag = 1000 + road.gradeIndex;
        const QList<View *> gradeCard =
            view_testing::findViews([gradeTag](View *v) { return v->tag() == gradeTag && qobject_cast<Button *>(v); });
        ASSERT_EQ(gradeCard.size(), 1);
        view_testing::tapAt(gradeCard.first()->convertPoint(QPointF(20, 20), nullptr));
        ASSERT_TRUE(waitUntil([] { return qobject_cast<HouseListViewController *>(top()); }));
        const RecordedRequest gradeCheck = server.requests(entryPath).first();
        EXPECT_EQ(gradeCheck.query.queryItemValue(QStringLiteral("memberid"), QUrl::FullyDecoded), road.memberid);
        EXPECT_EQ(gradeCheck.query.queryItemValue(QStringLiteral("roomid"), QUrl::FullyDecoded), road.gradeID);
        EXPECT_EQ(gradeCheck.query.queryItemValue(QStringLiteral("client_Ip"), QUrl::FullyEncoded), clientIp);
        auto *list = qobject_cast<HouseListViewController *>(top());
        EXPECT_EQ(list->parentID(), road.parentID);
        ASSERT_TRUE(waitUntil([list] { return list->dataArr().size() >= 6; }) && noOverlay());

        // A pull, then the right button of row 2.
        const int asked = int(server.requests(roomsPath).size());
        const QRectF table = list->myTableView()->convertRect(list->myTableView()->bounds(), nullptr);
        view_testing::drag(QPointF(180, table.top() + 20), QPointF(180, table.top() + 220), 0.3, 12);
        ASSERT_TRUE(server.waitForRequests(roomsPath, asked + 1));
        ASSERT_TRUE(waitUntil([list] { return !list->refreshHeader()->isRefreshing(); }) && noOverlay());
        app_testing::settle();
        list->myTableView()->scrollToRow(IndexPath{0, 2}, TableView::ScrollPosition::Bottom, false);
        auto *row2 = static_cast<HouseListCell *>(list->myTableView()->cellForRow(IndexPath{0, 2}));
        ASSERT_TRUE(row2);
        ASSERT_TRUE(view_testing::tap(row2->houseBtn));

        CustomAlertView *alert = CustomAlertView::sharedAlert();
        if (!road.hasNickname) {
            ASSERT_TRUE(waitUntil([alert] { return alert->nickView() != nullptr; }));
            EXPECT_EQ(server.requests(entryPath).size(), 1) << "the nickname comes before the room's entry check";
            alert->nickView()->nickText->setText(QStringLiteral("阿强"));  // typed through an input method
            ASSERT_TRUE(view_testing::tap(alert->nickView()->querenBut));
        }
        ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatRoomViewController *>(top()); }));
        auto *room = qobject_cast<ChatRoomViewController *>(top());
        const RecordedRequest roomCheck = server.requests(entryPath).last();
        EXPECT_EQ(roomCheck.query.queryItemValue(QStringLiteral("roomid"), QUrl::FullyDecoded), road.roomID);
        EXPECT_EQ(roomCheck.query.queryItemValue(QStringLiteral("client_Ip"), QUrl::FullyEncoded), clientIp);
        const ChatRoom::Inputs &inputs = room->room()->inputs();
        EXPECT_EQ(inputs.titleStr, road.roomTitle);
        EXPECT_EQ(inputs.roomID, road.roomID);
        EXPECT_EQ(inputs.roomID2, road.parentID);
        EXPECT_EQ(inputs.lotteryID, 3);
        EXPECT_EQ(inputs.titleArray, road.titles);
        EXPECT_EQ(inputs.room_level, road.level);

        // The room's chat session has the room for its resource.
        const QString session = road.account + QStringLiteral("@127.0.0.1/") + road.roomID;
        EXPECT_TRUE(waitUntil(
            [&] {
                for (const QJsonObject &p : chatServer.inbound(QStringLiteral("presence"), QStringLiteral("type"), QString()))
                    if (p.value(QStringLiteral("session")).toString() == session)
                        return true;
                return false;
            },
            10000));
    }

    // Starts the local run as scripts/run does, on its own chat server.
    void startTheLocalRun()
    {
        if (!localChat)
            localChat = new ProsodyFixture(ProsodyFixture::LocalRun{});
        local_run::start(*localChat, local);
    }

    // Walks the local run's member trial01, signing in with `password`, from
    // the home screen into the sixth room of lottery 3's grade `gradeIndex`.
    void walkTheLocalRun(int gradeIndex = 1, const QString &password = QStringLiteral("123456"))
    {
        QFile members(LocalOperator::defaultDataSetFile());
        ASSERT_TRUE(members.open(QIODevice::ReadOnly));
        const QJsonObject member = QJsonDocument::fromJson(members.readAll()).object().value("member")["record"].toObject();
        const QJsonObject data = local_rooms::readDataSet(local_rooms::defaultDataSetFile());
        const QJsonObject grade = data["grades"]["34"][gradeIndex].toObject();
        const QJsonObject room = data["rooms"][QString::number(grade["id"].toInteger())][5].toObject();
        walk({QStringLiteral("trial01"), password, member["memberid"].toString(),
              !member["nick_name"].toString().isEmpty(), QString::number(grade["id"].toInteger()), grade["id"].toInteger(),
              room["title"].toString(), QString::number(room["id"].toInteger()), room["allname"].toString().split(u','),
              QString::number(room["room_level"].toInteger()), true, gradeIndex},
             *localChat);
    }

    // The member bets 10 on the first rule of the size picker (大) from the
    // room's panel, once the issue takes bets and not in its last seconds.
    static void placeABetOf10(ChatRoomViewController *screen)
    {
        ChatRoom *room = screen->room();
        BettingPanel *panel = screen->touZhuPanel;
        ASSERT_TRUE(waitUntil([screen] {
            return screen->room()->isGetPlayOddsSucc() && !screen->touZhuPanel->isFillingPickers();
        }));
        ASSERT_TRUE(waitUntil(
            [room] { return room->clock().state() == DrawState::Open && room->clock().counter() > 30; }, 90000));
        // The guides of a first visit, over the room and then over the panel, are tapped away.
        const auto tapTheGuideAway = [screen] {
            if (screen->backTiShiImg)
                ASSERT_TRUE(view_testing::tap(screen->backTiShiImg));
            ASSERT_TRUE(waitUntil([screen] { return !screen->backTiShiImg; }));
        };
        ASSERT_NO_FATAL_FAILURE(tapTheGuideAway());
        ASSERT_TRUE(view_testing::tap(screen->touZhuBtn));
        ASSERT_TRUE(waitUntil([panel] { return panel->isOpen(); })) << alert_testing::alertLabels().join(u'|').toStdString();
        app_testing::settle();
        ASSERT_NO_FATAL_FAILURE(tapTheGuideAway());
        panel->textField()->setText(QStringLiteral("10"));
        const qsizetype sent = app_testing::server().requests(orderPath).size();
        ASSERT_TRUE(view_testing::tap(panel->touZhuButton()));
        ASSERT_TRUE(app_testing::server().waitForRequests(orderPath, int(sent) + 1));
    }

    // The home screen's pinned notice, asked on the way back to it, is read and closed.
    static void readTheHomeNotice()
    {
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        if (!alert_testing::alertLabels().isEmpty())
            ASSERT_TRUE(alert_testing::pressOk());
    }

    // Opens the room menu and taps its item `tag`.
    static void openFromRoomMenu(ChatRoomViewController *screen, ChatCoverView::ItemTag tag)
    {
        ASSERT_TRUE(view_testing::tap(screen->rightMenuBtn));
        QPointer<ChatCoverView> cover;
        ASSERT_TRUE(waitUntil([&cover] {
            const QList<View *> found = view_testing::findViews([](View *v) { return qobject_cast<ChatCoverView *>(v); });
            cover = found.isEmpty() ? nullptr : static_cast<ChatCoverView *>(found.first());
            return !cover.isNull();
        }));
        for (Button *item : cover->itemButtons())
            if (item->tag() == tag)
                ASSERT_TRUE(view_testing::tap(item));
    }

    inline static ProsodyFixture *chat = nullptr;
    inline static ProsodyFixture *localChat = nullptr;  // the local run's, made by its case
    LocalOperator local;  // answers until the case's server is cleared
    inline static const QString clientIp = QStringLiteral("q8Zr%2Bx%2FA1w%3D%3D");
};

QJsonObject house(const QJsonValue &id, const QString &title, const QString &allname, const QJsonValue &level)
{
    return QJsonObject{{"id", id}, {"title", title}, {"online_num", 12}, {"allname", allname}, {"room_level", level}};
}

}  // namespace

TEST_F(RoadToRoomTest, AGuestWalksFromTheSecondLotteryThroughItsSecondGradeIntoTheSixthRoom)
{
    FakeOperator &server = app_testing::server();
    const Road road{QStringLiteral("road01"), QStringLiteral("pw-road"), QStringLiteral("10 01&x"), false, QStringLiteral("36/b"), 36,
                    QStringLiteral("房间5"), QStringLiteral("906"), {QStringLiteral("加拿大"), QStringLiteral("中级")},
                    QStringLiteral("2")};
    // The room itself answers as the local operator's rooms do; the lobby as scripted here.
    local_rooms::serve(server, local_rooms::readDataSet(local_rooms::defaultDataSetFile()));
    server.on("POST", QStringLiteral("/Token"), FakeReply::json(QJsonObject{{"access_token", "tok-1"}}));
    server.on("POST", QStringLiteral("/Api/User/login"),
              FakeReply::json(QJsonObject{{"flag", 1},
                                          {"result", QJsonObject{{"memberid", road.memberid}, {"guid", "g-road"},
                                                                 {"user_name", road.account}, {"SessionToken", "s-1"},
                                                                 {"accessToken", "a-1"}, {"IsRoomOwner", "0"}, {"source_type", "0"}}}}));
    server.on("POST", QStringLiteral("/Api/User/ChangeUserInfo"), FakeReply::json(QJsonObject{{"flag", 1}}));
    server.on("GET", entryPath, FakeReply::json(QJsonObject{{"flag", 1}}));
    server.on("GET", roomsPath, [](const RecordedRequest &request) {
        const QString parent = request.query.queryItemValue(QStringLiteral("parentID"));
        QJsonArray result;
        if (parent == QLatin1String("34")) {
            result = {QJsonObject{{"id", 35}, {"title", "初级房"}, {"content", "1元起"}, {"online_num", 3}},
                      QJsonObject{{"id", "36/b"}, {"title", "中级房"}, {"content", "10元起"}, {"online_num", 2}},
                      QJsonObject{{"id", 37}, {"title", "高级房"}, {"content", "100元起"}, {"online_num", 1}}};
        } else {
            for (int i = 0; i < 6; ++i)
                result.append(house(i == 5 ? QJsonValue(906) : QJsonValue(900 + i), QStringLiteral("房间%1").arg(i),
                                    QStringLiteral("加拿大,中级"), i == 5 ? QJsonValue(2) : QJsonValue("1")));
        }
        return FakeReply::json(QJsonObject{{"flag", 1}, {"result", result}});
    });
    chat->addAccount(road.account, road.password, {QStringLiteral("路人"), {}, QStringLiteral("1"), road.memberid});
    walk(road, *chat);
    EXPECT_EQ(UserManager::sharedUser()->nick_name(), QStringLiteral("阿强"));
}

// The README's road under scripts/run: the local operator's handlers and
// start-local's chat server and desk, the member trial01 with its password,
// the gift invitation, a room, and the service chat from the home screen.
TEST_F(RoadToRoomTest, TheReadmesMemberWalksTheLocalRunIntoARoomAndReachesTheServiceChat)
{
    ASSERT_NO_FATAL_FAILURE(startTheLocalRun());
    ASSERT_NO_FATAL_FAILURE(walkTheLocalRun());
    CustomerServiceClient &client = CustomerServiceClient::shared();
    EXPECT_EQ(UserManager::sharedUser()->user_name(), QStringLiteral("trial01"));
    // The room's draw clock runs on the local operator's issue.
    auto *opened = qobject_cast<ChatRoomViewController *>(top());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(waitUntil([opened] { return opened->nowQi->text().contains(QStringLiteral("期截止")); }))
        << opened->nowQi->text().toStdString();
    view_testing::saveShot(QStringLiteral("road_local_room"));

    // Back home, the service button: the client chat at the desk, its welcome, its agent's answer.
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    navigation->popToRootViewController(false);
    auto *home = qobject_cast<HallViewController *>(
        AppDelegate::shared()->customTabBar()->viewControllers().value(0)->viewControllers().value(0));
    ASSERT_TRUE(home);
    ASSERT_TRUE(waitUntil([home] { return view_testing::isShown(home->keFuMenuBtn); }));
    ASSERT_TRUE(view_testing::tap(home->keFuMenuBtn));
    ASSERT_TRUE(waitUntil([navigation] { return !client_chat_probe::firstSender(navigation).isEmpty(); }, 20000))
        << "the client chat with the desk's welcome";
    EXPECT_EQ(client_chat_probe::firstSender(navigation), QStringLiteral("在线客服"));
    EXPECT_EQ(client.currentUsername(), QStringLiteral("trial01"));
    ASSERT_TRUE(client_chat_probe::send(navigation, QStringLiteral("你好")));
    EXPECT_TRUE(waitUntil([navigation] {
        return client_chat_probe::lastReceivedText(navigation).contains(QStringLiteral("你好"));
    })) << "the desk's agent answers";

    // The desk's form and article open their pages where they point.
    ASSERT_TRUE(client_chat_probe::send(navigation, QStringLiteral("表单")));
    // The home screen's notice may have come up over the chat: the member closes it first.
    ASSERT_TRUE(waitUntil([navigation] {
        if (alert_testing::alertLabels().value(0) == QStringLiteral("公告"))
            alert_testing::pressOk();
        return client_chat_probe::tapInLastRow(navigation, 1991);
    }, 20000));
    EXPECT_TRUE(waitUntil([navigation] { return client_chat_probe::pageText(navigation).contains(QStringLiteral("姓名")); }, 20000))
        << client_chat_probe::pageText(navigation).toStdString();
    view_testing::saveShot(QStringLiteral("road_local_form"));
    ASSERT_TRUE(client_chat_probe::closeForm(navigation));
    ASSERT_TRUE(waitUntil([navigation] { return client_chat_probe::pageText(navigation).isEmpty(); }));
    ASSERT_TRUE(client_chat_probe::send(navigation, QStringLiteral("文章")));
    ASSERT_TRUE(waitUntil([navigation] { return client_chat_probe::tapInLastRow(navigation, 1990); }, 20000));
    EXPECT_TRUE(waitUntil([navigation] { return client_chat_probe::pageText(navigation).contains(QStringLiteral("填写金额")); }, 20000))
        << client_chat_probe::pageText(navigation).toStdString();
    view_testing::saveShot(QStringLiteral("road_local_article"));

    navigation->popToRootViewController(false);
}

// What the README's member does with the local run beyond the road: the
// room's three pickers filled with the operator's odds (for both lotteries),
// a bet of 10 taken from the balance of 1000 with the member's own bet card,
// the rules page and the last ten draws; then the wallet's gate walked as it
// asks: the phone bound, the withdrawal password set, the card changed with
// that password, and the withdrawal form open on the new card.
TEST_F(RoadToRoomTest, TheReadmesMemberBetsReadsTheRulesAndOpensTheWithdrawalForm)
{
    ASSERT_NO_FATAL_FAILURE(startTheLocalRun());
    ASSERT_NO_FATAL_FAILURE(walkTheLocalRun(0));  // the first grade takes bets from 10
    FakeOperator &server = app_testing::server();
    auto *screen = qobject_cast<ChatRoomViewController *>(top());
    ASSERT_TRUE(screen);
    ChatRoom *room = screen->room();
    ASSERT_TRUE(waitUntil([screen] {
        return screen->room()->isGetPlayOddsSucc() && !screen->touZhuPanel->isFillingPickers();
    }));
    BettingPanel *panel = screen->touZhuPanel;
    EXPECT_EQ(panel->danShuangImgView()->dataArr().size(), 10);
    EXPECT_EQ(panel->shuZiImgView()->dataArr().size(), 28);
    EXPECT_EQ(panel->teShuImgView()->dataArr().size(), 4);
    EXPECT_EQ(panel->danShuangImgView()->bottomArr().at(4)->text(), QStringLiteral("1:15.0"));
    EXPECT_EQ(panel->danShuangImgView()->winnumber()->text().left(8), QStringLiteral("中奖和值:14,"));
    // Lottery 1's odds fill its pickers too.
    AFHttpRequestManager asking;
    std::optional<QJsonValue> beijing;
    asking.httpGetManager(RoomApi::getTotalInfo(UserManager::sharedUser()->guid(), 2, 1), {}, &asking,
                          [&beijing](const QJsonValue &reply) { beijing = reply; }, {});
    ASSERT_TRUE(waitUntil([&beijing] { return beijing.has_value(); }));
    const QJsonArray beijingOdds = (*beijing)[QStringLiteral("playtypelist")][QStringLiteral("result")].toArray();
    ASSERT_EQ(beijingOdds.size(), 3);
    for (const QJsonValue &entry : beijingOdds)
        EXPECT_TRUE(PlayModel::entryHasOdds(entry));

    // A bet of 10 on 大 while the issue takes bets (not in its last seconds).
    EXPECT_TRUE(waitUntil([room] { return room->header().remain.text == QStringLiteral("1000.00 元宝"); }))
        << room->header().remain.text.toStdString();
    ASSERT_NO_FATAL_FAILURE(placeABetOf10(screen));
    EXPECT_EQ(server.requests(orderPath).first().query.queryItemValue(QStringLiteral("money")), QStringLiteral("10"));
    ASSERT_TRUE(waitUntil([room] { return room->header().remain.text.startsWith(QStringLiteral("990")); }))
        << room->header().remain.text.toStdString();
    const auto ownCard = [room] {
        for (const RoomRow &row : room->list().arrModelData())
            if (row.kind == RoomRow::Kind::BetCard && row.own)
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(ownCard)) << "the member's own bet card";
    EXPECT_TRUE(alert_testing::alertLabels().isEmpty()) << alert_testing::alertLabels().join(u'|').toStdString();

    // The last ten draws drop down filled.
    panel->makeTouZhuViewDown();
    ASSERT_TRUE(view_testing::tap(screen->lastResults));
    ASSERT_TRUE(waitUntil([screen] {
        return screen->dropDowns->recentlyTenQiView() && screen->dropDowns->recentlyTenQiView()->dataArr().size() == 10;
    }));
    const QList<Lottery10Model> &draws = screen->dropDowns->recentlyTenQiView()->dataArr();
    EXPECT_EQ(draws.first().Issue().toLongLong(), room->clock().nowLottery().Issue().toLongLong() - 1);
    EXPECT_EQ(draws.last().Issue().toLongLong(), draws.first().Issue().toLongLong() - 9);
    ASSERT_TRUE(view_testing::tap(screen->lastResults));
    ASSERT_TRUE(waitUntil([screen] { return !screen->dropDowns->recentlyTenQiView(); }));

    // The rules page of the room's lottery, from the room menu.
    ASSERT_NO_FATAL_FAILURE(openFromRoomMenu(screen, ChatCoverView::RulesTag));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<PlayWayVC *>(top()); }));
    auto *rules = qobject_cast<PlayWayVC *>(top());
    EXPECT_TRUE(waitUntil([rules] { return web_testing::pageText(*rules->web()).contains(QStringLiteral("加拿大28玩法说明")); },
                          20000));

    // The wallet: each step of the gate opens the screen that sets it up.
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    navigation->popToRootViewController(false);
    auto *wallet = new purseVC;
    TabBarRoot::push(wallet);
    app_testing::settle();
    ASSERT_TRUE(waitUntil([wallet] { return view_testing::isShown(wallet->getCashBtn); }));
    const auto gateAsked = [wallet] { return wallet->gateFacts().bankFlag.has_value() && wallet->gateFacts().setPhone.has_value(); };
    ASSERT_TRUE(waitUntil(gateAsked));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(view_testing::tap(wallet->getCashBtn));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("为了您的资金安全，请绑定手机号")); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_TRUE(waitUntil([] { return qobject_cast<setPhoneVC *>(top()); }));
    auto *phone = qobject_cast<setPhoneVC *>(top());
    phone->setPhoneField->setText(QStringLiteral("13800138000"));
    phone->yanzhengmaText->setText(QStringLiteral("123456"));
    ASSERT_TRUE(view_testing::tap(phone->bindButton));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("绑定成功")); }));
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_TRUE(waitUntil([wallet] { return top() == wallet; }));

    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(view_testing::tap(wallet->getCashBtn));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("请先设置提现密码")); }));
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_TRUE(waitUntil([] { return qobject_cast<safePassVC *>(top()); }));
    auto *password = qobject_cast<safePassVC *>(top());
    password->safePassField->setText(QStringLiteral("246810"));
    password->nPassword->setText(QStringLiteral("246810"));
    ASSERT_TRUE(view_testing::tap(password->setBtn));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("提现密码设置成功")); }));
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_TRUE(waitUntil([wallet] { return top() == wallet; }));

    // The card, changed with the password just set.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(view_testing::tap(wallet->bankBtn));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<bankVC *>(top()) && qobject_cast<bankVC *>(top())->issetbank; }));
    auto *card = qobject_cast<bankVC *>(top());
    ASSERT_TRUE(view_testing::tap(card->confirmBtn));
    card->bankNumberField->setText(QStringLiteral("6222020200112233445"));
    card->bankAddressField->setText(QStringLiteral("北京市海淀区支行"));
    card->passField->setText(QStringLiteral("246810"));
    ASSERT_TRUE(view_testing::tap(card->confirmBtn));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("修改成功")); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_TRUE(waitUntil([wallet] { return top() == wallet; }));

    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(view_testing::tap(wallet->getCashBtn));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<withdrawCashVC *>(top()); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
    auto *form = qobject_cast<withdrawCashVC *>(top());
    EXPECT_TRUE(waitUntil([form] { return form->tixianView->bankLab->text().contains(QStringLiteral("6222020200112233445")); }))
        << form->tixianView->bankLab->text().toStdString();

    // A withdrawal of 100 leaves the wallet 100 less than the bet left it.
    form->tixianView->quField->setText(QStringLiteral("100"));
    form->tixianView->tiField->setText(QStringLiteral("246810"));
    ASSERT_TRUE(view_testing::tap(form->tixianView->confirmBtn));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("提现申请已提交，请等待审核")); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
    ASSERT_TRUE(alert_testing::pressOk());
    navigation->popToRootViewController(false);
    auto *after = new purseVC;
    TabBarRoot::push(after);
    EXPECT_TRUE(waitUntil([after] { return after->amountLa->text().startsWith(QStringLiteral("890.00")); }))
        << after->amountLa->text().toStdString();
    navigation->popToRootViewController(false);
}

// The local run settles the member's bet when the clock draws its issue: the
// room shows the win or loss and the new balance, the bet record carries the
// draw and the payout, the account changes hold the bet and its win, the
// trend chart shows the room's own draws, and the times are the operator's.
TEST_F(RoadToRoomTest, TheLocalRunSettlesTheMembersBetWhenItsIssueIsDrawnAndRecordsIt)
{
    ASSERT_NO_FATAL_FAILURE(startTheLocalRun());
    ASSERT_NO_FATAL_FAILURE(walkTheLocalRun(0));
    auto *screen = qobject_cast<ChatRoomViewController *>(top());
    ASSERT_TRUE(screen);
    ChatRoom *room = screen->room();
    ASSERT_NO_FATAL_FAILURE(placeABetOf10(screen));
    const QDateTime placedAt = Clock::now();
    const RecordedRequest order = app_testing::server().requests(orderPath).last();
    ASSERT_TRUE(order.query.queryItemValue(QStringLiteral("betstr"), QUrl::FullyDecoded).startsWith(QStringLiteral("大,")));
    const QString issue = order.query.queryItemValue(QStringLiteral("issue"));
    ASSERT_TRUE(waitUntil([room] { return room->header().remain.text == QStringLiteral("990.00 元宝"); }))
        << room->header().remain.text.toStdString();

    // Time runs on through the draw of that issue until the room marks its
    // outcome: a win or a loss, or on 13 and 14 the stake given back, which
    // leaves no win or loss to mark.
    double paid = 0;
    {
        ManualClock clock;
        const auto drawn = [room, &issue] {
            return room->clock().lastLottery().Issue() == issue && room->clock().lastLottery().isDrawn();
        };
        const auto refunded = [room] {
            const int sum = room->clock().lastLottery().SumValue().toInt();
            return sum == 13 || sum == 14;
        };
        const auto marked = [&] { return drawn() && (refunded() || !room->header().yingKuiHidden); };
        for (int second = 0; second < 600 && !marked(); ++second) {
            clock.advance(1000);
            ASSERT_TRUE(testing_support::waitUntilAnswered());
        }
        ASSERT_TRUE(marked()) << room->header().lastResults.text.toStdString();
        const bool won = room->clock().lastLottery().SumValue().toInt() >= 14;
        paid = refunded() ? 10 : won ? 20 : 0;
        const QString balance = QString::number(990 + paid, 'f', 2) + QStringLiteral(" 元宝");
        EXPECT_TRUE(waitUntil([room, &balance] { return room->header().remain.text == balance; }))
            << room->header().remain.text.toStdString();
        if (!refunded()) {
            EXPECT_EQ(room->header().yingKuiIsWin, won) << room->header().lastResults.text.toStdString();
            EXPECT_EQ(room->header().yingKuiLab, QStringLiteral("10.00"));
        }
        view_testing::saveShot(QStringLiteral("road_local_settled"));
    }
    const auto operatorTime = [](const QString &text) {
        return Gmt8::parse(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };

    // The room menu's bet records: the bet, newest first, with its draw and payout.
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    ASSERT_NO_FATAL_FAILURE(openFromRoomMenu(screen, ChatCoverView::RecordsTag));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<recordResultVC *>(top()); }));
    auto *records = qobject_cast<recordResultVC *>(top());
    ASSERT_TRUE(waitUntil([records] { return !records->records().dataArr().isEmpty(); }));
    const ResultModel bet = records->records().dataArr().first();
    EXPECT_EQ(bet.LotteryName(), QStringLiteral("加拿大28"));
    EXPECT_EQ(bet.Issue(), issue);
    EXPECT_EQ(bet.Money(), QStringLiteral("10"));
    EXPECT_EQ(bet.Bonus(), QString::number(paid, 'f', 2));
    EXPECT_FALSE(bet.RealResult().isEmpty());
    EXPECT_LE(qAbs(operatorTime(bet.Bet_Time()).secsTo(placedAt)), 5) << bet.Bet_Time().toStdString();
    for (const ResultModel &record : records->records().dataArr())
        EXPECT_EQ(record.LotteryId(), QStringLiteral("3")) << "a record of the room's lottery only";
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([screen] { return top() == screen; }));

    // The trend chart: the draws the room shows, the latest first.
    ASSERT_NO_FATAL_FAILURE(openFromRoomMenu(screen, ChatCoverView::TrendChartTag));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<ZouShiTuVC *>(top()); }));
    auto *chart = qobject_cast<ZouShiTuVC *>(top());
    ASSERT_TRUE(waitUntil([chart] { return chart->chart().dataArr().size() == 15; }));
    const qint64 newest = chart->chart().dataArr().first().Issue().toLongLong();
    EXPECT_GE(newest, issue.toLongLong() - 1);
    EXPECT_EQ(chart->chart().dataArr().last().Issue().toLongLong(), newest - 14);

    // The account changes: the bet, what it paid, and the balance after each.
    navigation->popToRootViewController(false);
    auto *changes = new AccountViewController;
    TabBarRoot::push(changes);
    ASSERT_TRUE(waitUntil([changes] { return changes->dataArr().size() >= 2; }));
    const QList<AccountModel> &rows = changes->dataArr();
    const AccountModel &betRow = rows.at(paid > 0 ? 1 : 0);
    EXPECT_EQ(betRow.type(), QStringLiteral("2"));
    EXPECT_EQ(betRow.value(), QStringLiteral("-10.00"));
    EXPECT_EQ(betRow.last_value(), QStringLiteral("990.00"));
    EXPECT_LE(qAbs(operatorTime(betRow.add_time()).secsTo(placedAt)), 5) << betRow.add_time().toStdString();
    if (paid > 0) {
        EXPECT_EQ(rows.first().type(), QStringLiteral("3"));
        EXPECT_EQ(rows.first().value(), QString::number(paid, 'f', 2));
        EXPECT_EQ(rows.first().last_value(), QString::number(990 + paid, 'f', 2));
    }
    navigation->popToRootViewController(false);
}

// The local operator signs in its member with its password only: a wrong
// one is refused with the server's message; a login password changed in the
// settings is the one sign-in and the room's chat take from then on.
TEST_F(RoadToRoomTest, TheLocalRunRefusesAWrongPasswordAndFollowsAChangedOne)
{
    ASSERT_NO_FATAL_FAILURE(startTheLocalRun());
    ASSERT_NO_FATAL_FAILURE(signIn(QStringLiteral("trial01"), QStringLiteral("12")));
    const QString refused = QStringLiteral("用户名或密码错误");
    ASSERT_TRUE(waitUntil([&refused] { return alert_testing::alertLabels().contains(refused); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
    ASSERT_TRUE(alert_testing::pressOk());
    EXPECT_TRUE(UserManager::sharedUser()->guid().isEmpty());

    // The right password, then 设置 › 登录密码 changes it to 654321.
    ASSERT_NO_FATAL_FAILURE(walkTheLocalRun());
    app_testing::rootNavigation()->popToRootViewController(false);
    auto *change = new alterPassVC;
    TabBarRoot::push(change);
    ASSERT_TRUE(waitUntil([change] { return view_testing::isShown(change->setBtn); }));
    ASSERT_NO_FATAL_FAILURE(readTheHomeNotice());
    change->oldPassField->setText(QStringLiteral("123456"));
    change->NPassField->setText(QStringLiteral("654321"));
    change->confirmPassField->setText(QStringLiteral("654321"));
    // Beside the chat's toast, which may still show over the button's middle.
    view_testing::tapAt(change->setBtn->convertPoint(QPointF(20, 20), nullptr));
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("修改成功")); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
    ASSERT_TRUE(alert_testing::pressOk());

    // Signed out, the old password is refused and the new one opens the room and its chat.
    XMPPManager::sharedManager()->disconnect();
    Common::loginQuit();
    AppDelegate::shared()->goMainTabbarVC();
    app_testing::settle();
    ASSERT_NO_FATAL_FAILURE(signIn(QStringLiteral("trial01"), QStringLiteral("123456")));
    ASSERT_TRUE(waitUntil([&refused] { return alert_testing::alertLabels().contains(refused); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_NO_FATAL_FAILURE(walkTheLocalRun(1, QStringLiteral("654321")));
    auto *room = qobject_cast<ChatRoomViewController *>(top());
    ASSERT_TRUE(room);
    EXPECT_TRUE(waitUntil([room] {
        for (const RoomRow &row : room->room()->list().arrModelData())
            if (row.kind == RoomRow::Kind::Welcome && row.lines.value(1).text.startsWith(QStringLiteral("trial01进入房间")))
                return true;
        return false;
    })) << "the room's welcome of the member";
    app_testing::rootNavigation()->popToRootViewController(false);
}
