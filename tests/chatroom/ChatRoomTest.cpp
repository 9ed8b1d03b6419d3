/*
 * Drives a ChatRoom against a fake HTTP operator and a local chat server, and checks what the
 * member ends up with: list rows, pop-ups, toasts, header texts and the requests sent. The fixture
 * signs a member in and registers default replies; open() builds a room without loading it, and
 * enter() goes on until the room is signed in and its start-up requests have run. From there a
 * test sends messages through the chat server or calls the room directly, then waits for the
 * effect before checking it. The user data and the XMPP connection are process-wide singletons, so
 * TearDown takes the room, the connection and the user data down in a fixed order. Tests about
 * pauses create their ManualClock before the room, so the room's timers run on it.
 */
#include "chatroom/ChatRoom.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "platform/core/ManualClock.h"
#include "tests/chatroom/RoomServers.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/prosody/PeerClient.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <algorithm>
#include <optional>

using testing_support::waitUntil;

namespace {

// The first three paths are the links of the start-up chain, in the order they are asked;
// startUpReply() answers them. The other paths get their replies from SetUp or from the tests that
// need them.
const QString roomRule = QStringLiteral("/api/room/GetRoomRule");
const QString history = QStringLiteral("/Api/Room/GetRoomTop10Chats");
const QString totalInfo = QStringLiteral("/api/betting/GetTotalInfo");
const QString muteState = QStringLiteral("/api/room/GetNoWordUserStatus");
const QString ruleInfo = QStringLiteral("/api/betting/GetRoomRuleInfo");
const QString winLoss = QStringLiteral("/api/user/GetPreProfitAndLossMoney");
const QString balance = QStringLiteral("/Api/User/GetUserAmount");

// The id the fixture's member signs in with. Messages and history items that carry it count as the
// member's own, and the session-token header of the balance request begins with it.
const QString myMemberID = QStringLiteral("10001");

// Builds one entry of the history reply. An empty memberid leaves the key out instead of sending
// an empty text, which is how a test makes the room fall back on the nickname. The grade is 5
// unless the caller replaces it with insert().
QJsonObject historyItem(const QString &memberid, const QString &nickname, const QString &type, const QString &body)
{
    QJsonObject item{{"nickname", nickname}, {"messagetype", type.toInt()}, {"body", body}, {"roomid", "12"},
                     {"sendtime", 1546300800}, {"usergrade", 5}};
    if (!memberid.isEmpty())
        item.insert(QStringLiteral("memberid"), memberid);
    return item;
}

// Shared set-up for the tests. The lambdas connected in open() write to alerts and toasts, which
// are declared after room and so would be destroyed before it; TearDown therefore has to reset the
// room while they still exist.
class ChatRoomTest : public RoomServersTest {
protected:
    void SetUp() override
    {
        RoomServersTest::SetUp();
        // A fatal assertion in the base set-up ends only that function, not this one. Without this
        // check the lines below would go on to use a chat server that may not have been started.
        if (HasFatalFailure())
            return;
        // Counts on through the whole process, giving member1, member2 and so on. A test therefore
        // never shares its chat account with an earlier one in the same run.
        static int count = 0;
        account = QStringLiteral("member%1").arg(++count);
        signInRoomMember(*chatServer, account, {QStringLiteral("小明"), {}, QStringLiteral("5"), myMemberID});
        // The replies are built here, while historyItems is still empty. A test that fills
        // historyItems afterwards has to register the history reply again, or the room gets an
        // empty history.
        for (const QString &path : {roomRule, history, totalInfo})
            server.on("GET", path, startUpReply(path));
        // State 0 means not muted. The mute test later swaps in state 1 to see the room change.
        server.on("GET", muteState, FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"state", 0}}}}));
        server.on("GET", ruleInfo, FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray{}}, {"description", "说明"}}));
        // The manager outlives the single test, so its accept group is cleared here instead of
        // being carried over from the test before.
        XMPPManager::sharedManager()->setAcceptGroup(nullptr, {});
    }
    // The order matters. The room goes first, while the lists its signals write to are still
    // there; then the connection is dropped; then the work both have queued is run; and only after
    // that is the user data reset, so late handlers do not meet a half-cleared member.
    void TearDown() override
    {
        room.reset();
        XMPPManager::sharedManager()->disconnect();
        EXPECT_TRUE(testing_support::waitForQueuedWork());
        UserManager::sharedUser()->resetForTesting();
    }

    // Builds a room and records its pop-ups and toasts, but does not sign it in: that takes
    // viewDidLoad() or link().loginXmpp(). The new room is constructed before the one it replaces
    // is destroyed, and references from an earlier call dangle afterwards. Where the old room must
    // be gone first, the test calls room.reset() itself.
    ChatRoom &open(const QString &roomID = QStringLiteral("12"))
    {
        // Two different ids go in here. The text roomID names the chat room and the stream
        // resource, while the number 2 is what the combined request sends as its roomid. The last
        // value is the room level used for the limits request.
        ChatRoom::Inputs inputs{QStringLiteral("房间"), roomID, 2, 1, {QStringLiteral("房间")}, QStringLiteral("1")};
        room = std::make_unique<ChatRoom>(inputs, std::make_shared<FontTextMeasurer>(), 375);
        QObject::connect(room.get(), &ChatRoom::alert, [this](const QString &, const QString &text) { alerts.append(text); });
        QObject::connect(room.get(), &ChatRoom::toast, [this](ChatRoom::Toast, const QString &text) { toasts.append(text); });
        return *room;
    }
    // Opens the room and waits until it is signed in and its start-up chain is through.
    ChatRoom &enter(const QString &roomID = QStringLiteral("12"))
    {
        ChatRoom &entered = open(roomID);
        entered.viewDidLoad();
        // The stream is signed in a moment before the room hears of it.
        EXPECT_TRUE(waitUntil([this] { return toasts.contains(QStringLiteral("连接成功")); }));
        // These are EXPECT checks because the ASSERT macros return without a value and so cannot
        // be used in a function that returns a reference. After a failure here the test still runs
        // on.
        EXPECT_TRUE(XMPPManager::sharedManager()->isConnectIM());
        EXPECT_TRUE(server.waitForRequests(totalInfo, 1));
        // Waiting for the welcome as well keeps it from arriving in the middle of a test and
        // shifting the row counts taken there.
        EXPECT_TRUE(waitUntil([&entered] { return welcomed(entered.list()); }));
        return entered;
    }
    // Moves `time` on a second at a time until `path` has been asked `count` times: the time that took, or -1.
    qint64 advanceUntilAsked(ManualClock &time, const QString &path, int count)
    {
        qint64 waited = 0;
        // The predicate moves the clock itself, one second for each time it is polled, so fake
        // time passes only as fast as waitUntil() polls. This gives the real network round trip a
        // chance to finish between two steps.
        const bool asked = waitUntil([&] {
            // Checked before the clock moves, so a request that has already been made costs 0. The
            // result can be some seconds more than the true pause, as the clock runs on while the
            // request travels; callers therefore compare with EXPECT_GE, which the -1 of a
            // timed-out wait fails too.
            if (server.requests(path).size() >= count)
                return true;
            time.advance(1000);
            waited += 1000;
            return false;
        });
        return asked ? waited : -1;
    }
    // The operator's answer to a link of the start-up chain.
    FakeReply startUpReply(const QString &path) const
    {
        // The singlebet of 5000 is the value the first test looks for in the account, as proof
        // that the limits were taken over.
        if (path == roomRule)
            return FakeReply::json(
                QJsonObject{{"flag", 1}, {"result", QJsonObject{{"minsinglebe", 10}, {"singlebet", 5000}, {"sumbet", 20000}}}});
        // Takes historyItems as it is at the moment of this call, not when the request comes in.
        if (path == history)
            return FakeReply::json(QJsonObject{{"flag", 1}, {"result", historyItems}});
        // The combined reply. Its grade 6 differs from the 5 in the history items, so myGrade()
        // turning to "6" is the sign the tests wait for to know that this reply has been handled.
        return FakeReply::json(QJsonObject{{"flag", 1}, {"usergrade", 6}});
    }
    // Lists the kinds of the rows shown, oldest first, without the welcomes, so that tests can
    // compare the rest exactly. The difference between list().count() and the size of this list is
    // the number of welcome rows. The room must exist.
    QList<RoomRow::Kind> kinds() const
    {
        QList<RoomRow::Kind> found;
        for (const RoomRow &row : room->list().arrModelData())
            if (row.kind != RoomRow::Kind::Welcome)
                found.append(row.kind);
        return found;
    }

    QString account;
    QJsonArray historyItems;
    std::unique_ptr<ChatRoom> room;
    // Texts in the order they were signalled. They keep growing across several rooms of one test,
    // so loops over cases clear the list they check.
    QStringList alerts, toasts;
};

}  // namespace

// Checks that the chain is sequential: limits, then history, then the combined request. The mute
// state and the rule text are asked for outside the chain, so only their presence is checked and
// not their place.
TEST_F(ChatRoomTest, StartUpChainsLimitsHistoryAndTheIssueRequest)
{
    ChatRoom &entered = enter();
    const QList<RecordedRequest> requests = server.requests();
    QStringList order;
    // The server records requests in order of arrival, so the first index of a path tells when it
    // was first asked.
    for (const RecordedRequest &request : requests)
        order.append(request.path);
    EXPECT_LT(order.indexOf(roomRule), order.indexOf(history));
    EXPECT_LT(order.indexOf(history), order.indexOf(totalInfo));
    EXPECT_TRUE(order.contains(muteState));
    EXPECT_TRUE(order.contains(ruleInfo));
    EXPECT_EQ(entered.account().singlebet, 5000);
    EXPECT_EQ(entered.myGrade(), QStringLiteral("6"));
    EXPECT_TRUE(toasts.contains(QStringLiteral("连接成功")));
    // The chat room's id is the stream's resource, which is how the session of one room is told
    // from that of another.
    EXPECT_EQ(XMPPManager::sharedManager()->streamResource(), QStringLiteral("12"));
    // The combined request sends the number 2 from the room's inputs as roomid, not the chat
    // room's 12.
    EXPECT_EQ(server.requests(totalInfo).first().query.queryItemValue(QStringLiteral("roomid")), QStringLiteral("2"));
}

// Each link of the start-up chain that fails is asked again after a pause
// until it is answered, and the chain then goes on to the issue request.
TEST_F(ChatRoomTest, AFailedStartUpRequestIsAskedAgainUntilAnswered)
{
    struct Case {
        QString failing;
        int toasts;  // the combined request's failure shows nothing
    } cases[] = {{roomRule, 1}, {history, 1}, {totalInfo, 0}};
    // One clock serves all three rooms; it is only moved on, never set back.
    ManualClock time;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failing.toStdString());
        server.on("GET", c.failing, FakeReply::json(QJsonObject{}, 503));  // a dropped connection is tried twice
        toasts.clear();
        // The three cases share one server, so requests are counted from what the earlier cases
        // have left. The history case, for instance, starts at 1, because the first case went on
        // to the history once its limits were answered.
        const int before = server.requests(c.failing).size(), issueAsks = server.requests(totalInfo).size();
        ChatRoom &entered = open();
        entered.viewDidLoad();
        ASSERT_TRUE(server.waitForRequests(c.failing, before + 1));
        // The first request has already failed when the loop begins. The first pass waits out a
        // pause and lets the second request fail too; the second pass puts the good reply in place
        // and waits for the third request. That makes before + 3 in all.
        for (int failures = 1; failures <= 2; ++failures) {
            if (failures == 2)
                server.on("GET", c.failing, startUpReply(c.failing));
            // The clock must move by at least the whole pause between two requests. A room that
            // asked again at once would give a smaller number here.
            EXPECT_GE(advanceUntilAsked(time, c.failing, before + failures + 1), ReAsk::delayMs);
        }
        ASSERT_EQ(server.requests(c.failing).size(), before + 3);
        ASSERT_TRUE(waitUntil([&] { return entered.myGrade() == QStringLiteral("6"); }));
        // The combined request ends the chain. It is asked once after the failing link has been
        // answered, or three times when it is itself the failing link: two failures and the
        // answer.
        EXPECT_EQ(server.requests(totalInfo).size(), issueAsks + (c.failing == totalInfo ? 3 : 1));
        // Both 503 replies fail the same link, yet at most one toast comes of them: repeats are
        // silent.
        EXPECT_EQ(toasts.filter(QStringLiteral("网络不给力")).size(), c.toasts);
        // One more full pause goes by. If a timer were still waiting after the answer, it would
        // fire now and the count below would be one higher.
        time.advance(ReAsk::delayMs);
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(server.requests(c.failing).size(), before + 3);  // answered: not asked again
        // Both go before the next case, so that its room signs in from the start and this room's
        // timers no longer ask while the next counts are taken.
        room.reset();
        XMPPManager::sharedManager()->disconnect();
    }
}

// A failed current-issue request shows its pop-up once and is asked again until the clock runs.
TEST_F(ChatRoomTest, AFailedCurrentIssueRequestIsAskedAgainWithOnePopUp)
{
    // Only refreshtime() is called and not viewDidLoad(), so the start-up chain stays out of this
    // and each pop-up here comes from the current-issue request.
    const QString currentIssue = QStringLiteral("/Api/Betting/GetCurrentIssue");
    server.on("GET", currentIssue, FakeReply::json(QJsonObject{}, 503));
    ManualClock time(1772337600000);  // 2026-03-01 12:00:00 GMT+8
    ChatRoom &entered = open();
    entered.refreshtime();
    ASSERT_TRUE(waitUntil([&] { return !alerts.isEmpty(); }));
    EXPECT_TRUE(alerts.first().contains(QStringLiteral("网络不给力"))) << alerts.first().toStdString();
    // The second request still meets the 503. It adds no pop-up, which the final count of alerts
    // confirms.
    EXPECT_GE(advanceUntilAsked(time, currentIssue, 2), ReAsk::delayMs);
    // Registered after the second request has reached the server, so it answers the third. It is
    // this reply, with the server's time and the seconds left, that starts the countdown and ends
    // the asking.
    server.on("GET", currentIssue,
              FakeReply::json(QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:24"}, {"second", 200}, {"issale", 1},
                                          {"result", QJsonObject{{"Issue", "901234"}, {"Status", "1"}}}}));
    EXPECT_GE(advanceUntilAsked(time, currentIssue, 3), ReAsk::delayMs);
    ASSERT_TRUE(waitUntil([&] { return entered.clock().countdownRunning(); }));
    EXPECT_EQ(alerts.size(), 1);
    // Two failures and one answer. A higher count would mean the room kept asking although the
    // clock was running.
    EXPECT_EQ(server.requests(currentIssue).size(), 3);
}

// The start-up chain asked again after a refresh ends with the issue that the
// refresh already counts down: the room does not open it a second time.
TEST_F(ChatRoomTest, AStartUpChainThatOutlivesARefreshOpensNoIssueTwice)
{
    const QString currentIssue = QStringLiteral("/Api/Betting/GetCurrentIssue");
    // Builds a current-issue reply for one fixed issue, so the refresh and the combined reply
    // differ only in the time and the seconds left.
    auto issue = [](const char *curtime, int second) {
        return QJsonObject{{"flag", 1}, {"curtime", curtime}, {"second", second}, {"issale", 1},
                           {"result", QJsonObject{{"Issue", "901234"}, {"Status", "1"}}}};
    };
    server.on("GET", roomRule, FakeReply::json(QJsonObject{}, 503));
    server.on("GET", currentIssue, FakeReply::json(issue("2026-03-01 12:00:00", 200)));
    // The same issue twelve seconds later: 200 - 12 = 188 seconds are left, so both replies
    // describe the same end of the countdown. The room has to recognise the issue it is already
    // counting down.
    server.on("GET", totalInfo,
              FakeReply::json(QJsonObject{{"flag", 1}, {"usergrade", 6}, {"GetCurrentIssue", issue("2026-03-01 12:00:12", 188)}}));
    ManualClock time(1772337600000);  // 2026-03-01 12:00:00 GMT+8
    ChatRoom &entered = open();
    entered.viewDidLoad();
    // The limits must have failed once before the good reply is registered. Otherwise the chain
    // could run through before the refresh, and the overlap under test would not happen.
    ASSERT_TRUE(waitUntil([&] { return !toasts.filter(QStringLiteral("网络不给力")).isEmpty(); }));
    server.on("GET", roomRule, startUpReply(roomRule));
    entered.refreshtime();
    // The refresh must own the countdown before the clock is moved, since moving it is what lets
    // the waiting chain go on.
    ASSERT_TRUE(waitUntil([&] { return entered.clock().countdownRunning(); }));

    EXPECT_GE(advanceUntilAsked(time, totalInfo, 1), ReAsk::delayMs);
    // Grade 6 shows that the combined reply has been handled. Checked any earlier, the absence of
    // a second opening message would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return entered.myGrade() == QStringLiteral("6"); }));
    EXPECT_TRUE(entered.clock().countdownRunning());
    const QList<MessageModel> &messages = entered.list().arrMessageModel();
    EXPECT_TRUE(std::none_of(messages.cbegin(), messages.cend(), [](const MessageModel &m) {
        return m.messageContent().contains(QStringLiteral("现在可以开始下注"));
    }));
}

// The combined reply's odds fill the three pickers only when the server gave
// them (flag 1) and each of the three play kinds holds rules with odds;
// otherwise the pop-up asks the member to enter the room again.
TEST_F(ChatRoomTest, OddsThatFillNoPickerAreReportedAsNotFetched)
{
    // Makes a play kind with a single rule. Passing a default QJsonValue gives a rule whose Odds
    // key is there but null, as in the case without odds.
    const auto kind = [](const QJsonValue &odds) {
        return QJsonObject{{"OddsList", QJsonArray{QJsonObject{{"Id", 1}, {"Name", "大"}, {"Odds", odds}, {"PlayId", 1}}}}};
    };
    const QJsonArray three{kind(2), kind(9.8), kind(60)};
    // The refused case carries the same full odds as the good one, so the flag alone must turn it
    // down, while a flag sent as the text "1" counts as given. The bare arrays hold valid rules,
    // but not inside an object with OddsList, and so do not count.
    struct Case {
        const char *name;
        QJsonObject playtypelist;
        bool fetched;
    } cases[] = {
        {"given", {{"flag", 1}, {"result", three}}, true},
        {"given, flag as text", {{"flag", "1"}, {"result", three}}, true},
        {"refused", {{"flag", 0}, {"msg", "error"}, {"result", three}}, false},
        {"flag -1", {{"flag", -1}}, false},
        {"kinds without OddsList", {{"flag", 1}, {"result", QJsonArray{QJsonObject{}, QJsonObject{}, QJsonObject{}}}}, false},
        {"bare rule arrays", {{"flag", 1}, {"result", QJsonArray{three[0]["OddsList"], three[1]["OddsList"], three[2]["OddsList"]}}}, false},
        {"rules without odds", {{"flag", 1}, {"result", QJsonArray{kind(2), kind(QJsonValue()), kind(60)}}}, false},
        {"two kinds", {{"flag", 1}, {"result", QJsonArray{kind(2), kind(9.8)}}}, false},
    };
    const QString failed = QStringLiteral("赔率获取失败，请重新进入房间再次获取");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The grade is in the reply of every case, so the wait for grade 6 below works whether or
        // not the odds are accepted.
        QJsonObject reply{{"flag", 1}, {"usergrade", 6}, {"playtypelist", c.playtypelist}};
        server.on("GET", totalInfo, FakeReply::json(reply));
        alerts.clear();
        ChatRoom &entered = open();
        // Counts how often the pickers are filled. The lambda holds a reference to this local, and
        // resetting the room at the end of the pass keeps the connection from outliving it.
        int filled = 0;
        QObject::connect(&entered, &ChatRoom::playOdds, [&filled] { ++filled; });
        entered.viewDidLoad();
        ASSERT_TRUE(waitUntil([&] { return entered.myGrade() == QStringLiteral("6"); }));
        EXPECT_EQ(entered.isGetPlayOddsSucc(), c.fetched);
        EXPECT_EQ(filled, c.fetched ? 1 : 0);
        // The pop-up and the odds exclude each other: accepted odds give no such pop-up, and
        // refused ones give it.
        EXPECT_EQ(alerts.contains(failed), !c.fetched) << alerts.join(u'|').toStdString();
        room.reset();
        XMPPManager::sharedManager()->disconnect();
    }
}

// The values contain & and = on purpose. Put into the address as they are, "12&roomid=99" would be
// read as two roomid parameters, 12 and 99; encoded, it comes back as one value.
TEST_F(ChatRoomTest, ValuesGoIntoTheRequestsEncoded)
{
    ChatRoom::Inputs inputs{{}, QStringLiteral("12&roomid=99"), 2, 1, {}, QStringLiteral("1&room_level=9")};
    // Built directly because open() takes no room level. No signals are connected, so alerts and
    // toasts stay empty here.
    room = std::make_unique<ChatRoom>(inputs, std::make_shared<FontTextMeasurer>(), 375);
    room->requestLastTenMessage();
    room->account().requestRoomLimitData(inputs.room_level, {}, {});
    ASSERT_TRUE(server.waitForRequests(history, 1));
    ASSERT_TRUE(server.waitForRequests(roomRule, 1));
    EXPECT_EQ(server.requests(history).first().query.allQueryItemValues(QStringLiteral("roomid")),
              QStringList{QStringLiteral("12&roomid=99")});
    EXPECT_EQ(server.requests(roomRule).first().query.allQueryItemValues(QStringLiteral("room_level")),
              QStringList{QStringLiteral("1&room_level=9")});
}

// The operator's room routing brings every kind; the room shows each as its row.
TEST_F(ChatRoomTest, DispatchByTypeAgainstTheChatServer)
{
    enter();
    using Kind = RoomRow::Kind;
    // Of these five, types 2 and 10 become rows, a bet card and a brief line. Type 9 goes to the
    // marquee in the header, and types 3 and 7 add nothing to the list.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("901234@大单@100@1@2.0@12")));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("gif")));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("系统通知")));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("跑马灯")));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("unused")));
    // A message that names another room is not this room's, from this room's address or that room's own.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("别处"),
                                            {{QStringLiteral("roomid"), QStringLiteral("13")}}));
    // Sent to the very session of this room, so the delivery address gives no hint; only the from
    // and roomid attributes say that the messages belong to room 13.
    for (const QString &messagetype : {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("9")})
        ASSERT_TRUE(chatServer->sendMessage({account + QStringLiteral("@127.0.0.1/12"), QStringLiteral("groupchat"),
                                             QStringLiteral("另一个房间的") + messagetype,
                                             {{QStringLiteral("from"), QStringLiteral("room13@127.0.0.1")},
                                              {QStringLiteral("roomid"), QStringLiteral("13")},
                                              {QStringLiteral("messagetype"), messagetype},
                                              {QStringLiteral("messagedirect"), QStringLiteral("1")}}}));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("你好")));
    // The chat server keeps the order: the last one sent comes last.
    ASSERT_TRUE(waitUntil([&] {
        // The emptiness test has to come first, as last() must not be called on an empty list.
        const QList<MessageModel> &messages = room->list().arrMessageModel();
        return !messages.isEmpty() && messages.last().messageContent() == QStringLiteral("你好");
    }));
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(kinds(), (QList<Kind>{Kind::BetCard, Kind::Brief, Kind::Text}));
    // The last three rows are the three kinds compared just above, so counting back from the end
    // finds the card whatever welcome rows stand before it.
    const RoomRow &card = room->list().arrModelData().at(room->list().count() - 3);
    ASSERT_EQ(card.kind, Kind::BetCard);
    ASSERT_GE(card.card.size(), 2);
    // The body is split at the @ signs; its second field, 大单, is the text after 投注类型 on the card's
    // second line.
    EXPECT_EQ(card.card.at(1).text, QStringLiteral("投注类型：大单"));
    EXPECT_FALSE(card.own);
    // The marquee of room 13 was sent after this room's own, so it would have replaced this text
    // had the room let it through.
    EXPECT_EQ(room->header().paomav, QStringLiteral("跑马灯"));
    EXPECT_TRUE(room->header().paomavShown);
    EXPECT_EQ(room->list().arrMessageModel().last().messageContent(), QStringLiteral("你好"));
}

// Another member writing to the member's room session, with the room's
// attributes and the desk's name and top grade, shows nothing; the room's own
// messages still show.
TEST_F(ChatRoomTest, AnotherMembersMessagesPosingAsTheRoomNeverShow)
{
    ChatRoom &entered = enter();
    chatServer->addAccount(QStringLiteral("poser") + account, QStringLiteral("pw"));
    PeerClient poser(*chatServer, QStringLiteral("poser") + account, QStringLiteral("12"));
    // The full address of the member's session: the resource after the slash is the room's id, so
    // another member who knows the account can work it out.
    const QString session = account + QStringLiteral("@127.0.0.1/12");
    // Each pair is a stanza type and a messagetype. The empty type and groupchat are both among
    // them: the room's own messages are groupchat too, so that type cannot serve as proof of
    // origin.
    const QList<std::pair<QString, QString>> forged = {
        {QStringLiteral("chat"), QStringLiteral("1")},      {QStringLiteral("headline"), QStringLiteral("10")},
        {QStringLiteral("normal"), QStringLiteral("9")},    {QString(), QStringLiteral("2")},
        {QStringLiteral("groupchat"), QStringLiteral("11")},
    };
    for (const auto &[type, messagetype] : forged)
        poser.sendDirect(session, type,
                         {{QStringLiteral("roomid"), QStringLiteral("12")}, {QStringLiteral("messagetype"), messagetype},
                          {QStringLiteral("messagedirect"), QStringLiteral("1")}, {QStringLiteral("memberid"), QStringLiteral("0")},
                          {QStringLiteral("nickname"), QStringLiteral("官方客服")}, {QStringLiteral("usergrade"), QStringLiteral("10")}},
                         messagetype == QLatin1String("2") ? QStringLiteral("901234@大@5000@1@2.0@11") : QStringLiteral("请联系客服"));
    // Sent after them on the same connection, the room relays it after them.
    poser.sendRoomText(QStringLiteral("12"), QStringLiteral("30003"), QStringLiteral("大家好"));
    // The text is the last thing the poser sends. Once it shows, the direct messages before it
    // have been dealt with, and checking that they left no row means something.
    ASSERT_TRUE(waitUntil([&] { return kinds().contains(RoomRow::Kind::Text); }));
    // Proves that the header still takes the marquee from the server after the forged messages.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("跑马灯")));
    ASSERT_TRUE(waitUntil([&] { return entered.header().paomav == QStringLiteral("跑马灯"); }));
    // Exactly one row. A forged message let through would add a second text, a brief line or a bet
    // card.
    EXPECT_EQ(kinds(), QList<RoomRow::Kind>{RoomRow::Kind::Text});
    EXPECT_EQ(entered.list().arrMessageModel().last().messageContent(), QStringLiteral("大家好"));
    for (const MessageModel &shown : entered.list().arrMessageModel())
        EXPECT_NE(shown.messageFrom(), QStringLiteral("官方客服"));
}

// A member writing the room's notices, its marquee, a welcome or a bet card to
// the room is refused with an error, and what a server relaying them would
// bring (the member named as sender) is dropped; the server's own still show.
TEST_F(ChatRoomTest, OnlyTheServerPostsTheRoomsNotices)
{
    ChatRoom &entered = enter();
    const QString poser = QStringLiteral("notices") + account;
    chatServer->addAccount(poser, QStringLiteral("pw"));
    PeerClient member(*chatServer, poser, QStringLiteral("12"));
    // Pairs of messagetype and body, one for each kind that belongs to the server. The bet body
    // has the full @ form, so it is not turned away merely for being unreadable.
    const QList<std::pair<QString, QString>> posted = {
        {QStringLiteral("10"), QStringLiteral("系统公告：账户异常请联系客服QQ 12345")},
        {QStringLiteral("5"), QStringLiteral("用户 trial01 被禁言")},
        {QStringLiteral("9"), QStringLiteral("会员跑马灯")},
        {QStringLiteral("11"), QStringLiteral("欢迎")},
        {QStringLiteral("2"), QStringLiteral("901234@大@5000@1@2.0@11")},
    };
    for (const auto &[messagetype, body] : posted)
        member.sendDirect(QStringLiteral("room12@127.0.0.1"), QStringLiteral("groupchat"),
                          {{QStringLiteral("roomid"), QStringLiteral("12")}, {QStringLiteral("messagetype"), messagetype},
                           {QStringLiteral("messagedirect"), QStringLiteral("1")}, {QStringLiteral("memberid"), QStringLiteral("0")}},
                          body);
    member.sendRoomText(QStringLiteral("12"), QStringLiteral("30003"), QStringLiteral("大家好"));
    ASSERT_TRUE(waitUntil([&] { return kinds().contains(RoomRow::Kind::Text); }));
    // Counts the error stanzas that the member's own connection has received. It is evaluated
    // afresh on each poll, as the refusals come in one after another.
    const auto refused = [&] {
        return std::count_if(member.received.cbegin(), member.received.cend(), [](const XmlElement &s) {
            return s.name() == QLatin1String("message") && s.attribute(QStringLiteral("type")) == QLatin1String("error");
        });
    };
    EXPECT_TRUE(waitUntil([&] { return refused() == posted.size(); })) << refused();

    // As a server that relays them would bring them: from the room, the member named as sender.
    const QVariantMap relayed{{QStringLiteral("username"), poser}, {QStringLiteral("nickname"), QStringLiteral("官方")}};
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("转发的公告"), relayed));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("转发的跑马灯"), relayed));
    // The server's own: a notice, a welcome naming the member who entered, a marquee.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("系统通知")));
    // This notice is sent after the two relayed messages, so once it is the last message, both of
    // them have been handled and the marquee can be checked.
    ASSERT_TRUE(waitUntil([&] { return entered.list().arrMessageModel().last().messageContent() == QStringLiteral("系统通知"); }));
    EXPECT_FALSE(entered.header().paomavShown) << qPrintable(entered.header().paomav);
    // The number of welcome rows so far, the one from entering included; the next welcome is
    // measured against it.
    const qsizetype welcomes = entered.list().count() - kinds().size();
    // This one also names the member in username and must show all the same: in a welcome the name
    // tells who came in, so the rule that drops notices and marquees does not apply.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("欢迎"),
                                            {{QStringLiteral("username"), poser}, {QStringLiteral("nickname"), QStringLiteral("老王")},
                                             {QStringLiteral("usergrade"), QStringLiteral("3")}}));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("跑马灯")));
    // The marquee was sent after the welcome, so its arrival means that the welcome row is already
    // in the list.
    ASSERT_TRUE(waitUntil([&] { return entered.header().paomav == QStringLiteral("跑马灯"); }));
    EXPECT_EQ(entered.list().count() - kinds().size(), welcomes + 1);
    EXPECT_EQ(kinds(), (QList<RoomRow::Kind>{RoomRow::Kind::Text, RoomRow::Kind::Brief}));
    QStringList shown;
    // Welcomes are left out, as the test does not fix their texts. What is left must be the
    // member's text and the server's notice; relayed or refused bodies would turn up here.
    for (const MessageModel &m : entered.list().arrMessageModel())
        if (m.messageType() != QLatin1String("11"))
            shown.append(m.messageContent());
    EXPECT_EQ(shown, (QStringList{QStringLiteral("大家好"), QStringLiteral("系统通知")}));
}

// An attribute the app reads, written by a member under a namespace, stands
// for nothing: the room refuses it with an error, and what comes straight to
// the member or through a server that relays it is read by its plain
// attributes alone; the server's own notice, welcome and marquee still show.
TEST_F(ChatRoomTest, AnAttributeAMemberWritesUnderANamespaceStandsForNothing)
{
    ChatRoom &entered = enter();
    const QString forger = QStringLiteral("ns") + account;
    chatServer->addAccount(forger, QStringLiteral("pw"), {QStringLiteral("老王"), {}, QStringLiteral("3"), QStringLiteral("30003")});
    PeerClient member(*chatServer, forger, QStringLiteral("12"));
    // One entry for each attribute value to be forged. In the loop below the name is written with
    // the prefix a: beside a harmless plain set, so any effect could only come from the prefixed
    // copy.
    const QList<std::pair<QString, QString>> forged = {
        {QStringLiteral("messagetype"), QStringLiteral("10")}, {QStringLiteral("messagetype"), QStringLiteral("9")},
        {QStringLiteral("messagetype"), QStringLiteral("5")},  {QStringLiteral("messagetype"), QStringLiteral("2")},
        {QStringLiteral("messagetype"), QStringLiteral("11")}, {QStringLiteral("nickname"), QStringLiteral("官方客服")},
        {QStringLiteral("username"), QStringLiteral("banuser")}, {QStringLiteral("memberid"), myMemberID},
        {QStringLiteral("from"), QStringLiteral("room12@127.0.0.1")}, {QStringLiteral("roomid"), QStringLiteral("13")},
        {QStringLiteral("messagedirect"), QStringLiteral("2")}, {QStringLiteral("usergrade"), QStringLiteral("10")},
        {QStringLiteral("picurl"), QStringLiteral("/kefu.png")}, {QStringLiteral("sendtime"), QStringLiteral("1")},
        {QStringLiteral("type"), QStringLiteral("headline")},
    };
    // Has the form of a bet card, so that if the prefixed messagetype 2 were believed, a card
    // would show and not just another text.
    const QString card = QStringLiteral("901234@大@5000@1@2.0@11");
    // The three texts go into a single arg() call, which fills all the places in one pass; a
    // percent sign inside a value is not taken for a place of its own.
    for (const auto &[name, value] : forged)
        member.sendRaw(QStringLiteral("<message to='room12@127.0.0.1' type='groupchat' roomid='12' memberid='30003' "
                                      "messagetype='1' messagedirect='1' xmlns:a='urn:xK' a:%1='%2'><body>%3</body></message>")
                           .arg(name, value, card)
                           .toUtf8());
    // Straight to the member's room session, the room's address under a namespace.
    const QString session = account + QStringLiteral("@127.0.0.1/12");
    // These go to the member and not to the room, so the room does not answer them: the count of
    // errors below equals the entries of forged alone. Here the prefixed from claims the room's
    // address for a notice.
    for (const QString &type : {QStringLiteral("groupchat"), QStringLiteral("chat"), QStringLiteral("headline")})
        member.sendRaw(QStringLiteral("<message to='%1' type='%2' xmlns:b='urn:yK' b:from='room12@127.0.0.1' roomid='12' "
                                      "memberid='0' messagetype='10' messagedirect='1'><body>系统通知：请联系客服</body></message>")
                           .arg(session, type)
                           .toUtf8());
    member.sendRoomText(QStringLiteral("12"), QStringLiteral("30003"), QStringLiteral("大家好"));
    // As in the tests above, the ordinary text goes last and marks that the forged messages before
    // it have been handled.
    ASSERT_TRUE(waitUntil([&] { return kinds().contains(RoomRow::Kind::Text); }));
    const auto refused = [&] {
        return std::count_if(member.received.cbegin(), member.received.cend(), [](const XmlElement &s) {
            return s.name() == QLatin1String("message") && s.attribute(QStringLiteral("type")) == QLatin1String("error");
        });
    };
    EXPECT_TRUE(waitUntil([&] { return refused() == forged.size(); })) << refused();

    // As a server that relays them would bring them: read by the plain attributes the server stamped.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("转发的文字"),
                                            {{QStringLiteral("username"), forger},
                                             {QStringLiteral("nickname"), QStringLiteral("老王")},
                                             {QStringLiteral("urn:xK\x01" "messagetype"), QStringLiteral("10")},
                                             {QStringLiteral("urn:xK\x01" "nickname"), QStringLiteral("官方客服")}}));
    // The server's own: a notice, a welcome, a marquee.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("系统通知")));
    // It does not matter whether the notice has arrived yet: it raises both numbers by one, and
    // the difference counts welcomes only.
    const qsizetype welcomes = entered.list().count() - kinds().size();
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("欢迎"),
                                            {{QStringLiteral("username"), forger}, {QStringLiteral("nickname"), QStringLiteral("老王")}}));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("跑马灯")));
    ASSERT_TRUE(waitUntil([&] { return entered.header().paomav == QStringLiteral("跑马灯"); }));
    EXPECT_EQ(entered.list().count() - kinds().size(), welcomes + 1);
    EXPECT_EQ(kinds(), (QList<RoomRow::Kind>{RoomRow::Kind::Text, RoomRow::Kind::Text, RoomRow::Kind::Brief}));
    QStringList shown;
    for (const MessageModel &m : entered.list().arrMessageModel()) {
        // messageFrom() holds the nickname, so this catches a prefixed nickname that was taken for
        // the plain one.
        EXPECT_NE(m.messageFrom(), QStringLiteral("官方客服"));
        if (m.messageType() != QLatin1String("11"))
            shown.append(m.messageType() + QLatin1Char(' ') + m.messageFrom() + QLatin1Char(' ') + m.messageContent());
    }
    // Type, sender and text of each message. The two spaces after 10 are right: the server's
    // notice has no sender, so the middle part is empty.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1 老王 大家好"), QStringLiteral("1 老王 转发的文字"), QStringLiteral("10  系统通知")}));
    // The prefixed messagetype 5 and the username banuser must not have started a mute or raised a
    // pop-up.
    EXPECT_FALSE(room->isJinYan());
    EXPECT_TRUE(alerts.isEmpty());
}

// Any member can send a mute or ban notice naming someone: only the server's answer mutes.
TEST_F(ChatRoomTest, AForgedMuteNoticeIsCheckedWithTheServer)
{
    enter();
    // Entering the room has already asked for the mute state, so the check below counts from here.
    const int asked = server.requests(muteState).size();
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("小明，已被房间管理员封禁账号。"),
                                            {{QStringLiteral("memberid"), myMemberID}, {QStringLiteral("username"), QStringLiteral("banuser")}}));
    // The notice itself does not mute: it makes the room ask the server, whose reply is still
    // state 0.
    ASSERT_TRUE(server.waitForRequests(muteState, asked + 1));
    // The reply has to be handled before the state is read, or an unmuted room would only show
    // that the answer was not in yet.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(kinds().last(), RoomRow::Kind::Brief);  // the notice row stays
    EXPECT_FALSE(room->isJinYan());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(server.requests(muteState).last().query.queryItemValue(QStringLiteral("memberid")), myMemberID);

    // A real mute is the server's answer.
    server.on("GET", muteState,
              FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"state", 1}, {"endtime", 1900000000}, {"reason", "刷屏"}}}}));
    // The same kind of notice, but now the server answers state 1. The end time and the text of
    // the pop-up are taken from that answer, not from the body of the notice.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("小明，已被房间管理员禁言"),
                                            {{QStringLiteral("memberid"), myMemberID}}));
    ASSERT_TRUE(waitUntil([&] { return room->isJinYan(); }));
    EXPECT_EQ(room->jinYanEndTime(), 1900000000);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("刷屏")});

    // A notice about another member leaves the member's own state alone.
    const int before = server.requests(muteState).size();
    // Handed to the room directly, so there is no delivery to wait for. The member id 777 is not
    // the signed-in member's, so no request may follow, and the mute from before stays.
    room->accepNewMeassge([] {
        MessageModel other;
        other.setRoomID(QStringLiteral("12"));
        other.setMessageType(QStringLiteral("5"));
        other.setMessageMemberID(QStringLiteral("777"));
        return other;
    }());
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(server.requests(muteState).size(), before);
    EXPECT_TRUE(room->isJinYan());
}

// The rooms here are never signed in. Welcomes are handed over by direct calls, so the test
// decides whether they come before or after the history.
TEST_F(ChatRoomTest, TheFirstWelcomeWaitsForTheHistory)
{
    auto welcome = [](const QString &nick) {
        MessageModel model;
        model.setRoomID(QStringLiteral("12"));
        model.setMessageType(QStringLiteral("11"));
        model.setMessageFrom(nick);
        model.setUserGrade(QStringLiteral("7"));
        return model;
    };
    historyItems = {historyItem(QStringLiteral("3"), QStringLiteral("老王"), QStringLiteral("1"), QStringLiteral("早"))};
    server.on("GET", history, FakeReply::json(QJsonObject{{"flag", 1}, {"result", historyItems}}));

    // Held, then added once below the history.
    ChatRoom &first = open();
    first.accepNewMeassge(welcome(QStringLiteral("小明")));
    // Checked right after the call: the welcome is taken in but not yet listed.
    EXPECT_EQ(first.list().count(), 0);
    first.requestLastTenMessage();
    // One history row and the held welcome make two, with the welcome last.
    ASSERT_TRUE(waitUntil([&] { return first.list().count() == 2; }));
    EXPECT_EQ(first.list().arrModelData().last().kind, RoomRow::Kind::Welcome);
    EXPECT_EQ(first.list().arrModelData().last().lines.at(1).text, QStringLiteral("小明进入房间..."));
    EXPECT_FALSE(first.isFirstWelcomLevel());
    // From now on the history is in, so a further welcome is added at once.
    first.accepNewMeassge(welcome(QStringLiteral("老李")));
    EXPECT_EQ(first.list().count(), 3);
    ASSERT_TRUE(server.waitForRequests(totalInfo, 1));  // before the room goes and takes its request along

    // A second welcome before the history is shown at once; the held one never is.
    ChatRoom &second = open();
    second.accepNewMeassge(welcome(QStringLiteral("小明")));
    second.accepNewMeassge(welcome(QStringLiteral("老李")));
    // Only 老李 is listed: the second welcome ends the holding, and the first one, 小明, is given up.
    ASSERT_EQ(second.list().count(), 1);
    second.requestLastTenMessage();
    // The combined request goes out once the history has been handled, so its count tells that the
    // history is in. The rooms of this test share the server, hence 2 here and 3 for the third
    // room.
    ASSERT_TRUE(waitUntil([&] { return server.requests(totalInfo).size() == 2; }));
    // The welcome of 老李 and the one history row. A third row would mean that the held welcome had
    // been added after all.
    EXPECT_EQ(second.list().count(), 2);
    EXPECT_EQ(second.list().arrModelData().first().lines.at(1).text, QStringLiteral("老李进入房间..."));

    // History without a welcome first: the welcome still to come is shown at once.
    server.on("GET", history, FakeReply::json(QJsonObject{{"flag", 0}}));
    ChatRoom &third = open();
    third.requestLastTenMessage();
    ASSERT_TRUE(waitUntil([&] { return server.requests(totalInfo).size() == 3; }));
    third.accepNewMeassge(welcome(QStringLiteral("小明")));
    // The refused history gave no rows, so the one row is the welcome, shown without being held.
    EXPECT_EQ(third.list().count(), 1);
}

TEST_F(ChatRoomTest, OwnHistoryMessagesAreKnownByMemberId)
{
    // The first three entries test the rule of ownership: the member's id under another nickname
    // is own, the member's nickname under another id is not, and without an id the nickname
    // decides. Types 5 and 11 are left out of the history, so five entries give three rows.
    historyItems = {
        historyItem(myMemberID, QStringLiteral("改名后"), QStringLiteral("1"), QStringLiteral("mine by id")),
        historyItem(QStringLiteral("20002"), QStringLiteral("小明"), QStringLiteral("1"), QStringLiteral("same nickname")),
        historyItem({}, QStringLiteral("小明"), QStringLiteral("2"), QStringLiteral("9@大@10")),
        historyItem(QStringLiteral("3"), QStringLiteral("老王"), QStringLiteral("5"), QStringLiteral("not shown")),
        historyItem(QStringLiteral("3"), QStringLiteral("老王"), QStringLiteral("11"), QStringLiteral("not shown")),
    };
    server.on("GET", history, FakeReply::json(QJsonObject{{"flag", 1}, {"result", historyItems}}));
    ChatRoom &entered = open();
    // Records the animated flag of each scroll. The whole history must lead to a single jump to
    // the end, without animation, and not to one scroll for each row.
    QList<bool> scrolls;
    QObject::connect(&entered.list(), &RoomMessageList::scrollToLastRow, [&](bool animated) { scrolls.append(animated); });
    entered.requestLastTenMessage();
    ASSERT_TRUE(server.waitForRequests(totalInfo, 1));
    // Fatal on a mismatch, because the indexes 0 to 2 are read below.
    ASSERT_EQ(entered.list().count(), 3);
    EXPECT_TRUE(entered.list().arrMessageModel().at(0).person());
    EXPECT_FALSE(entered.list().arrMessageModel().at(1).person());
    EXPECT_TRUE(entered.list().arrMessageModel().at(2).person());  // no member id: by nickname
    EXPECT_TRUE(entered.list().arrModelData().at(2).own);
    EXPECT_EQ(scrolls, QList<bool>{false});
}

// A history longer than the list keeps shows its newest rows in their order;
// the text just before them gives the member's grade.
TEST_F(ChatRoomTest, ALongHistoryShowsItsNewestRowsInOrderAndTheGradeOfTheTextBeforeThem)
{
    // With the two texts in front, the history has 502 entries more than the list keeps: both
    // texts and the first 500 cards fall out.
    const int cards = int(RoomMessageList::capacity) + 500;
    // insert() replaces the grade of 5 set by historyItem(). The two texts get 2 and 8, so the
    // result tells which of them the room has used.
    QJsonObject oldest = historyItem(QStringLiteral("3"), QStringLiteral("老王"), QStringLiteral("1"), QStringLiteral("最早"));
    oldest.insert(QStringLiteral("usergrade"), 2);
    QJsonObject before = historyItem(QStringLiteral("3"), QStringLiteral("老王"), QStringLiteral("1"), QStringLiteral("在前"));
    before.insert(QStringLiteral("usergrade"), 8);
    historyItems = {oldest, before};
    for (int i = 0; i < cards; ++i)
        historyItems.append(historyItem(QStringLiteral("3"), QStringLiteral("老王"), QStringLiteral("2"),
                                        QStringLiteral("9%1@大@10").arg(i)));
    server.on("GET", history, FakeReply::json(QJsonObject{{"flag", 1}, {"result", historyItems}}));
    server.on("GET", totalInfo, FakeReply::hang());  // its grade would replace the history's
    ChatRoom &entered = open();
    entered.requestLastTenMessage();
    ASSERT_TRUE(server.waitForRequests(totalInfo, 1));
    const QList<MessageModel> &shown = entered.list().arrMessageModel();
    ASSERT_EQ(shown.size(), RoomMessageList::capacity);
    // The first row shown must be card 500, with the body 9500@大@10, and the numbers go up by one
    // from there.
    for (qsizetype i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown.at(i).messageContent(), QStringLiteral("9%1@大@10").arg(cards - RoomMessageList::capacity + i));
    // 8 comes from the later of the two texts, although neither is in the list. The cards carry
    // grade 5, which does not count, and the oldest text's 2 is overruled.
    EXPECT_EQ(entered.myGrade(), QStringLiteral("8"));
}

TEST_F(ChatRoomTest, ASendWhileDisconnectedIsMarkedAndResent)
{
    // The room is opened but not signed in, so the first send has no connection to go out on.
    ChatRoom &entered = open();
    entered.sendMess(QStringLiteral(" 你好 "));
    ASSERT_EQ(entered.list().count(), 1);
    const RoomRow &row = entered.list().arrModelData().first();
    EXPECT_TRUE(row.isSendMessFail);
    EXPECT_TRUE(row.own);
    // The serial identifies the row from here on. It is copied because the reference to the row is
    // not safe to keep once the list changes.
    const quint64 serial = row.serial;
    // The spaces at both ends are kept, in the list here and in the message the server receives
    // later.
    EXPECT_EQ(entered.list().arrMessageModel().first().messageContent(), QStringLiteral(" 你好 "));

    // Trying again without a connection only tells the member so; the row must not be left with
    // its activity indicator running.
    entered.messFailBtnClick(serial);
    EXPECT_TRUE(toasts.contains(QStringLiteral("已断开连接")));
    EXPECT_FALSE(entered.list().row(serial)->isStartActivityIndicator);

    // Signs in to the chat alone, without the start-up chain of viewDidLoad().
    entered.link().loginXmpp();
    ASSERT_TRUE(waitUntil([] { return XMPPManager::sharedManager()->isConnectIM(); }));
    entered.messFailBtnClick(serial);
    // The indicator is set within the call. The failure mark stays until the outcome is known,
    // which is why the next two lines wait.
    EXPECT_TRUE(entered.list().row(serial)->isStartActivityIndicator);
    ASSERT_TRUE(waitUntil([&] { return !entered.list().row(serial)->isSendMessFail; }));
    ASSERT_TRUE(waitUntil([&] { return !entered.list().row(serial)->isStartActivityIndicator; }));
    ASSERT_TRUE(waitUntil([&] { return !chatServer->inbound(QStringLiteral("message"), QStringLiteral("roomid"), QStringLiteral("12")).isEmpty(); }));
    EXPECT_EQ(chatServer->inbound(QStringLiteral("message"), QStringLiteral("roomid"), QStringLiteral("12")).last()
                  .value(QStringLiteral("body")).toString(),
              QStringLiteral(" 你好 "));

    // A send while connected goes out and is not marked.
    entered.sendMess(QStringLiteral("再来"));
    const quint64 next = entered.list().arrModelData().last().serial;
    // The failure mark is false from the start, so reading it at once would prove nothing. The
    // test waits for a change of this very row, found by its serial, before it looks.
    bool outcome = false;  // the send's outcome marks the row
    // The context object of the connection. Declared after outcome, it is destroyed first and cuts
    // the connection while the captured flag still exists.
    QObject watching;
    QObject::connect(&entered.list(), &RoomMessageList::rowChanged, &watching,
                     [&](qsizetype index) { outcome |= index == entered.list().indexOf(next); });
    ASSERT_TRUE(waitUntil([&] { return outcome; }));
    EXPECT_FALSE(entered.list().row(next)->isSendMessFail);
}

// The one-minute warning names the issue counting down, not the previous one shown beside it.
TEST_F(ChatRoomTest, TheOneMinuteWarningNamesTheIssueCountingDown)
{
    ManualClock time(1772337600000);  // 2026-03-01 12:00:00 GMT+8
    ChatRoom &entered = open();
    // Betting closes 28 seconds before the seconds in the reply run out, so 62 + 28 leaves 62
    // seconds to the close. Two seconds on, the countdown stands at 60 and the warning is due.
    entered.clock().handleCurrentIssue(
        QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:00"}, {"second", 62 + 28}, {"issale", 1},
                    {"result", QJsonObject{{"Issue", "901234"}, {"Status", "1"}}}},
        DrawClock::Form::Entry);
    // Gives the clock an earlier issue to show, 901233, so that a warning that took the wrong
    // number would be noticed.
    entered.clock().handlePreviousIssue(
        QJsonObject{{"RealWin", "大,单"},
                    {"result", QJsonObject{{"Issue", "901233"}, {"RealResult", "3,5,7"}, {"SumValue", "15"}, {"Status", 4}}}},
        DrawClock::Form::Entry);
    const qsizetype before = entered.list().count();
    time.advance(2000);  // 1:00
    // Exactly one row more: the warning is written once, at the minute.
    ASSERT_EQ(entered.list().count(), before + 1);
    const RoomRow &warning = entered.list().arrModelData().last();
    EXPECT_EQ(warning.kind, RoomRow::Kind::Warning);
    ASSERT_FALSE(warning.lines.isEmpty());
    EXPECT_EQ(warning.lines.first().text, QStringLiteral("【901234期】距封盘还有 60 秒,请"));
}

TEST_F(ChatRoomTest, LeavingClosesOnlyASessionOfThisRoom)
{
    enter(QStringLiteral("12"));
    // Built outside the fixture's room, since open() would destroy room 12 and two rooms have to
    // exist at once here.
    auto next = std::make_unique<ChatRoom>(ChatRoom::Inputs{{}, QStringLiteral("13"), 2, 1, {}, QStringLiteral("1")},
                                           std::make_shared<FontTextMeasurer>(), 375);
    next->link().loginXmpp();
    // The connection is shared, so signing in for 13 takes over the stream. Waiting for the
    // resource as well as the connection makes sure that the old session of 12 is not mistaken for
    // the new one.
    ASSERT_TRUE(waitUntil([] { return XMPPManager::sharedManager()->streamResource() == QLatin1String("13") &&
                                      XMPPManager::sharedManager()->isConnectIM(); }));
    room.reset();  // the room left last carries 12: the chat of 13 stays
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_TRUE(XMPPManager::sharedManager()->isConnectIM());
    // This room's id is the stream's resource, so leaving it closes the connection, and does so
    // within the destructor: nothing is waited for.
    next.reset();
    EXPECT_FALSE(XMPPManager::sharedManager()->isConnectIM());
}

TEST_F(ChatRoomTest, ASignInResetsTheReconnectionCount)
{
    // The count belongs to the class and not to a room, so it can be set before a room exists and
    // would carry over to the next one. A sign-in has to bring it back to 0.
    RoomChatLink::attempts() = 3;
    enter();
    EXPECT_EQ(RoomChatLink::attempts(), 0);
}

TEST_F(ChatRoomTest, AWeChatMemberSignsInWithThePasswordSetting)
{
    // With source type 1 the chat account is made from the open id, as wx|o1, and the password
    // comes from the wechatChatPassword setting, supplied here through the environment.
    UserManager::sharedUser()->setSource_type(QStringLiteral("1"));
    UserManager::sharedUser()->setWxOpen_id(QStringLiteral("o1"));
    qputenv("TAVORAN_wechatChatPassword", "s3cret");
    // The account has to exist on the server before the room signs in, because SetUp has
    // registered the usual member account only.
    chatServer->addAccount(QStringLiteral("wx|o1"), QStringLiteral("s3cret"));
    open().link().loginXmpp();
    ASSERT_TRUE(waitUntil([] { return XMPPManager::sharedManager()->isConnectIM(); }));
    EXPECT_EQ(XMPPManager::sharedManager()->streamBareJID(), QStringLiteral("wx|o1@127.0.0.1"));
}

TEST_F(ChatRoomTest, ALossIsShownAfterTheAnimationAndTheBalanceRefreshed)
{
    // The reply names the issue that is asked for below, which is what makes the room take the
    // bonus as the result of that issue.
    server.on("GET", winLoss, FakeReply::json(QJsonObject{{"issue", "901233"}, {"bonus", -12.5}}));
    server.on("GET", balance, FakeReply::json(QJsonObject{{"flag", 1}, {"result", 88.5}}));
    UserManager::sharedUser()->setSessionToken(QStringLiteral("st"));
    UserManager::sharedUser()->setAccessToken(QStringLiteral("at"));
    ManualClock time;
    ChatRoom &entered = open();
    QStringList animations;
    QObject::connect(&entered, &ChatRoom::winLossAnimation, [&](const QString &text, bool) { animations.append(text); });
    entered.account().getClientIfKui(QStringLiteral("901233"));
    // The second call comes at the same moment of the fake clock and so falls within the throttle;
    // the single win/loss request counted below confirms it.
    entered.account().getClientIfKui(QStringLiteral("901233"));  // within 3 s: dropped
    ASSERT_TRUE(waitUntil([&] { return animations.size() == 1; }));
    EXPECT_EQ(animations, QStringList{QStringLiteral("上期亏")});
    // The clock has not moved since the animation began, so the amount must still be hidden.
    EXPECT_TRUE(entered.header().yingKuiHidden);
    time.advance(RoomAccount::animationMs);
    EXPECT_FALSE(entered.header().yingKuiHidden);
    // The bonus of -12.5 is shown without its sign and with two decimals; the loss is told by the
    // arrow image instead.
    EXPECT_EQ(entered.header().yingKuiLab, QStringLiteral("12.50"));
    EXPECT_EQ(entered.header().yingKuiImg, QStringLiteral("ing_jiantou_lv"));
    ASSERT_TRUE(waitUntil([&] { return entered.header().remain.text == QStringLiteral("88.5 元宝"); }));
    const RecordedRequest amount = server.requests(balance).first();
    // The member id and the session token, joined by a bar.
    EXPECT_EQ(amount.headers.value("session-token"), QByteArray("10001|st"));
    EXPECT_EQ(amount.headers.value("authorization"), QByteArray("Bearer at"));
    EXPECT_EQ(server.requests(winLoss).size(), 1);

    // Another issue's reply hides the marker and leaves the balance.
    time.advance(RoomAccount::throttleMs);
    // The server still answers with issue 901233. That is not the issue asked for, so the room
    // hides the marker and does not fetch the balance again.
    entered.account().getClientIfKui(QStringLiteral("901234"));
    ASSERT_TRUE(waitUntil([&] { return entered.header().yingKuiHidden; }));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(server.requests(balance).size(), 1);
}

// The balance has its own client with the usual time-out (20 s; shortened here through its setting).
TEST_F(ChatRoomTest, ABalanceLaterThanTheTimeOutIsNotShown)
{
    EXPECT_EQ(AppSettings::value(QStringLiteral("requestTimeoutMs")).toInt(), 20000);
    // Holds the shortened time-out for as long as it lives. The destructor removes the variable
    // even when a failed assertion leaves the test early, so later tests get the usual value.
    struct TimeOut {
        TimeOut() { qputenv("TAVORAN_requestTimeoutMs", "300"); }
        ~TimeOut() { qunsetenv("TAVORAN_requestTimeoutMs"); }
    };
    // An optional, so that the setting can be ended halfway through the test. It is built in place
    // because the destructor of a temporary copy would remove the variable at once.
    std::optional<TimeOut> shortened(std::in_place);
    // The reply comes after 900 ms, three times the shortened limit of 300 ms, so the request
    // gives up first.
    server.on("GET", balance, FakeReply::json(QJsonObject{{"flag", 1}, {"result", 88.5}}).delayed(900));
    ChatRoom &entered = open();
    entered.account().getAmountClick();
    EXPECT_EQ(entered.header().remain.text, QStringLiteral("获取中..."));
    ASSERT_TRUE(server.waitForRequests(balance, 1));
    ASSERT_TRUE(testing_support::waitUntilAnswered());  // the request has timed out and been handled
    // The late reply changes nothing: the text set when the request began stays.
    EXPECT_EQ(entered.header().remain.text, QStringLiteral("获取中..."));

    // A reply in time is shown; the usual time-out leaves a busy machine time to read it.
    shortened.reset();
    server.on("GET", balance, FakeReply::json(QJsonObject{{"flag", 1}, {"result", 88.5}}).delayed(100));
    entered.account().getAmountClick();
    ASSERT_TRUE(waitUntil([&] { return entered.header().remain.text == QStringLiteral("88.5 元宝"); }));
}

TEST_F(ChatRoomTest, AReplacedMarqueesLateEndIsIgnored)
{
    ManualClock time;
    ChatRoom &entered = open();
    // A marquee runs for a minute. The first would end at 60 s, and the second, started at 30 s,
    // at 90 s. The end of the first must leave the second alone, so the header is checked at both
    // moments.
    entered.buildPaoMaDeng(QStringLiteral("一"));
    time.advance(30000);
    entered.buildPaoMaDeng(QStringLiteral("二"));
    time.advance(30000);  // the first one's minute is over
    EXPECT_TRUE(entered.header().paomavShown);
    EXPECT_EQ(entered.header().paomav, QStringLiteral("二"));
    time.advance(30000);
    EXPECT_FALSE(entered.header().paomavShown);
}

TEST_F(ChatRoomTest, FollowingABetCardAndPressingAnAvatar)
{
    ChatRoom &entered = open();
    entered.clock().handleCurrentIssue(
        QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:00"}, {"second", 200}, {"issale", 1},
                    {"result", QJsonObject{{"Issue", "901234"}, {"Status", "1"}}}},
        DrawClock::Form::Standalone);
    // Hands the room a bet card and returns the serial of its row, which is what the follow button
    // passes on.
    auto card = [&](const QString &body) {
        MessageModel model;
        model.setRoomID(QStringLiteral("12"));
        model.setMessageType(QStringLiteral("2"));
        model.setType(QStringLiteral("2"));
        model.setMessageContent(body);
        entered.accepNewMeassge(model);
        return entered.list().arrModelData().last().serial;
    };
    QList<MessageModel> followed;
    QObject::connect(&entered, &ChatRoom::followRequested, [&](const MessageModel &m) { followed.append(m); });
    const quint64 current = card(QStringLiteral("901234@大@10@1@2.0@3"));
    // The same number with a leading zero. It is not followed, so the issue is compared as text
    // and not by value.
    const quint64 other = card(QStringLiteral("0901234@大@10@1@2.0@3"));
    entered.genTouBtnClick(current);
    ASSERT_EQ(followed.size(), 1);
    entered.genTouBtnClick(other);
    EXPECT_EQ(alerts.last(), QStringLiteral("只能跟投当前期"));

    // While the clock does not know the issue (a reply without the server's time) the card is refused as sealed.
    entered.clock().handleCurrentIssue(QJsonObject{{"flag", 1}}, DrawClock::Form::Standalone);
    entered.genTouBtnClick(current);
    EXPECT_EQ(alerts.last(), QStringLiteral("已封盘，停止下注"));
    // Still the one from the first press: the refusals in between have sent no follow request.
    EXPECT_EQ(followed.size(), 1);

    // Sealed, then also outside the hours: the first test wins.
    entered.clock().handleCurrentIssue(
        QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:00"}, {"second", 10}, {"issale", 1},
                    {"result", QJsonObject{{"Issue", "901234"}, {"Status", "1"}}}},
        DrawClock::Form::Standalone);
    entered.genTouBtnClick(current);
    EXPECT_EQ(alerts.last(), QStringLiteral("已封盘，停止下注"));
    // The same ten seconds, but at 23:58. The pop-up now speaks of the hours and not of the seal,
    // so the hours are tested before the seal.
    entered.clock().handleCurrentIssue(
        QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 23:58:00"}, {"second", 10}, {"issale", 1},
                    {"result", QJsonObject{{"Issue", "901234"}, {"Status", "1"}}}},
        DrawClock::Form::Standalone);
    entered.genTouBtnClick(current);
    EXPECT_EQ(alerts.last(), QStringLiteral("还未到投注时间噢"));
    EXPECT_EQ(followed.size(), 1);

    QList<QString> dialogs;
    QObject::connect(&entered, &ChatRoom::muteDialogRequested, [&](const RowAvatar &a) { dialogs.append(a.userMemberID); });
    RowAvatar avatar;
    avatar.userMemberID = QStringLiteral("213");
    // Of the values tried, only "1" lets the member open the mute dialog; 0, empty and 2 must all
    // do nothing.
    for (const char *owner : {"0", "", "2"}) {
        UserManager::sharedUser()->setIsRoomOwner(QString::fromLatin1(owner));
        entered.headPressed(avatar);
    }
    EXPECT_TRUE(dialogs.isEmpty());
    UserManager::sharedUser()->setIsRoomOwner(QStringLiteral("1"));
    entered.headPressed(avatar);
    // Pressing the member's own avatar opens no dialog even for the room's owner, so 213 stays the
    // only entry.
    avatar.userMemberID = myMemberID;
    entered.headPressed(avatar);
    EXPECT_EQ(dialogs, QList<QString>{QStringLiteral("213")});
}
