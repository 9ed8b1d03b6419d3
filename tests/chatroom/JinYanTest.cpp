/*
 * Tests muting from both sides, with a Prosody chat server and a fake operator API. In the first
 * test an owner's mute or ban goes out as an HTTP request, and a success is followed by a notice
 * that a second signed-in member receives. In the others a room asks for its own member's mute,
 * which a later reply or the server's time then lifts. The suite shares one chat server, while the
 * signed-in user, the connection and the alerts belong to shared objects that are reset after each
 * test.
 */
#include "chatroom/ChatRoom.h"
#include "chatroom/ChatRoomJinYan.h"
#include "Common/XMPPManager.h"

#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "platform/chat/XmppStream.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/Common/ChatLogIn.h"
#include "tests/chatroom/RoomServers.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

#include <algorithm>

using testing_support::waitUntil;

namespace {

const QString roomId = QStringLiteral("5");

class JinYanTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { chatServer = new ProsodyFixture(XMPPManager::chatDomain()); }
    static void TearDownTestSuite() { delete chatServer; }

    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so the
        // server's log is printed in place of a string of later errors.
        ASSERT_TRUE(chatServer->isRunning()) << qPrintable(chatServer->log());
        // This is a global switch, which is why TearDown sets it back for the tests that follow.
        Animation::setInstant(true);
        ASSERT_TRUE(api.listen());
        useRoomServers(*chatServer, api);
        UserManager::sharedUser()->setMemberid(QStringLiteral("1001"));
        Window::key()->show();
    }
    void TearDown() override
    {
        XMPPManager::sharedManager()->disconnect();
        alert_testing::closeAlerts();
        // Work still queued by the disconnect or the closed alerts runs here, before the user's id
        // and name are cleared below.
        EXPECT_TRUE(testing_support::waitForQueuedWork());
        UserManager::sharedUser()->setMemberid({});
        UserManager::sharedUser()->setUser_name({});
        Animation::setInstant(false);
    }

    // The counter lives as long as the process, so names stay unique on the chat server that the
    // tests share: the first calls give, say, owner1 and then other2. The password has to match
    // the one logIn uses.
    static QString account(const QString &stem, const ProsodyFixture::Member &member = {})
    {
        static int count = 0;
        const QString user = stem + QString::number(++count);
        chatServer->addAccount(user, QStringLiteral("pw"), member);
        return user;
    }
    static bool logIn(const QString &user)
    {
        return chat_testing::logIn(user, QStringLiteral("pw"), roomId) == QStringLiteral("连接成功");
    }

    FakeOperator api;
    static ProsodyFixture *chatServer;
};
ProsodyFixture *JinYanTest::chatServer = nullptr;

// Another member in the room, on a connection of its own.
struct RoomMember {
    XmppStream stream;
    QList<XmlElement> received;

    RoomMember(ProsodyFixture *server, const QString &user)
    {
        // The handler is connected before the stream opens, so it sees stanzas from the start. It
        // captures `this`, so the object has to stay where it was constructed and must not be
        // copied or moved.
        QObject::connect(&stream, &XmppStream::received, [this](const XmlElement &stanza) { received.append(stanza); });
        // The room id is the resource of the address, the part after the slash.
        stream.open(user + QStringLiteral("@127.0.0.1/") + roomId, QStringLiteral("pw"), server->host(),
                    server->port(), server->certificateFile());
        // The result of the wait is not returned, so a sign-in that times out shows only later;
        // the message of the notice check prints isSignedIn for that reason.
        waitUntil([this] { return stream.isSignedIn(); });
        // An XMPP server delivers ordinary messages to a connection only after it has announced
        // its presence, so this has to follow the sign-in.
        stream.send(XmlElement(QStringLiteral("presence")));
    }
    bool saw(const QString &body) const
    {
        // Stanzas without a body, such as presence, count as no match.
        return std::any_of(received.cbegin(), received.cend(), [&body](const XmlElement &stanza) {
            const std::optional<XmlElement> text = stanza.child(QStringLiteral("body"));
            return text && text->text() == body;
        });
    }
    // The result keeps the order of arrival, so its last element is the newest notice.
    QList<XmlElement> notices() const
    {
        QList<XmlElement> found;
        for (const XmlElement &stanza : received)
            if (stanza.attribute(QStringLiteral("messagetype")) == QLatin1String("5"))
                found.append(stanza);
        return found;
    }
};

TEST_F(JinYanTest, MuteAndBanReachTheServerEncodedAndTellTheRoom)
{
    ProsodyFixture::Member roomOwner;
    roomOwner.roomOwner = true;
    const QString owner = account(QStringLiteral("owner"), roomOwner);
    UserManager::sharedUser()->setUser_name(owner);
    ASSERT_TRUE(logIn(owner));
    RoomMember other(chatServer, account(QStringLiteral("other")));

    struct Case {
        const char *name;
        QString memberId, timeNum, reason, state;
        int flag;
        QString toast, notice;
    };
    // Unescaped, this id would add a second state parameter at the ampersand and cut the query off
    // at the hash sign.
    const QString peerId = QStringLiteral("20&state=2#x");
    // The durations 0, 1 and 2 read as one hour, one day and one month in the notice. An empty
    // reason becomes 无, but three spaces are not empty and stay. A ban still sends its duration
    // and reason to the server, though its notice leaves both out.
    const QList<Case> cases = {
        {"mute with the default duration and no reason", "2002", "0", "", "1", 1, "禁言成功",
         "小明，已被房间管理员禁言，时长一小时，禁言理由:无"},
        {"mute with a reason full of query characters", peerId, "2", "a&b=c #d+e%f 刷屏", "1", 1, "禁言成功",
         "小明，已被房间管理员禁言，时长一个月，禁言理由:a&b=c #d+e%f 刷屏"},
        {"spaces stay as typed", "2003", "1", "   ", "1", 1, "禁言成功",
         "小明，已被房间管理员禁言，时长一天，禁言理由:   "},
        {"ban carries neither duration nor reason in its notice", "2004", "3", "spam", "3", 1, "封禁账号成功",
         "小明，已被房间管理员封禁账号。"},
        {"refused", "2005", "0", "x", "1", 0, "没有权限", ""},
    };
    ChatRoomJinYan jinYan(Window::key(), roomId);
    int sentNotices = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A toast still up would keep its first text.
        Common::unShowLoginSuccView();
        Common::unShowNoNetWork();
        // With the earlier requests gone, the wait for one request and the look at the first one
        // both concern this case alone.
        api.clear();
        // The "ok" of a success never matches the expected toast, so the success text has to come
        // from the client, while a refusal shows the server's own message.
        api.on("GET", QStringLiteral("/api/room/SetRoomNoWord"),
               FakeReply::json(QJsonObject{{"flag", c.flag}, {"msg", c.flag == 1 ? "ok" : "没有权限"}}));
        jinYan.requestJinYanMember(c.memberId, QStringLiteral("小明"), c.timeNum, c.reason, c.state);
        ASSERT_TRUE(api.waitForRequests(QStringLiteral("/api/room/SetRoomNoWord"), 1));
        const QUrlQuery query = api.requests().first().query;
        EXPECT_EQ(query.queryItemValue(QStringLiteral("memberid"), QUrl::FullyDecoded), QStringLiteral("1001"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("banMemberid"), QUrl::FullyDecoded), c.memberId);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("banType"), QUrl::FullyDecoded), c.timeNum);
        // Asking for all the values catches a second state parameter that leaked out of the member
        // id; a single lookup would return just one of them.
        EXPECT_EQ(query.allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded), QStringList{c.state});
        EXPECT_EQ(query.queryItemValue(QStringLiteral("reason"), QUrl::FullyDecoded), c.reason);
        // The five are memberid, banMemberid, banType, state and reason. An empty reason is still
        // sent as an item, as the first case shows.
        EXPECT_EQ(query.queryItems().size(), 5);
        ASSERT_TRUE(waitUntil([&] { return view_testing::findLabel(c.toast) != nullptr; }));
        if (c.notice.isEmpty()) {
            // The room passes on what the owner sends in order: a notice would come before this text.
            XMPPManager::sharedManager()->sendGroupMessage(QStringLiteral("然后"), roomId, QStringLiteral("1"), {}, nullptr, {});
            ASSERT_TRUE(waitUntil([&] { return other.saw(QStringLiteral("然后")); }));
            // Four cases have succeeded before the refusal, so the count must still be 4 here.
            EXPECT_EQ(other.notices().size(), sentNotices);
            continue;
        }
        ++sentNotices;
        ASSERT_TRUE(waitUntil([&] { return other.notices().size() == sentNotices; }))
            << other.received.size() << " received, signed in " << other.stream.isSignedIn() << ", written "
            << chatServer->inbound(QStringLiteral("message"), QStringLiteral("messagetype"), QStringLiteral("5")).size();
        // The count has just grown by one, so the last notice is the one this case caused.
        const XmlElement notice = other.notices().last();
        EXPECT_EQ(notice.child(QStringLiteral("body"))->text(), c.notice);
        EXPECT_EQ(notice.attribute(QStringLiteral("memberid")), c.memberId);
        EXPECT_EQ(notice.attribute(QStringLiteral("roomid")), roomId);
    }
}

TEST_F(JinYanTest, AMutedMemberLearnsItOnEntryWithTheReason)
{
    api.on("GET", QStringLiteral("/api/room/GetNoWordUserStatus"),
           FakeReply::json(QJsonObject{{"flag", 1},
                                       {"result", QJsonObject{{"state", 1}, {"endtime", 1700000000}, {"reason", "刷屏"}}}}));
    ChatRoom room(ChatRoom::Inputs{{}, roomId, 5, 1, {}, QStringLiteral("1")}, std::make_shared<FontTextMeasurer>(), 375);
    QStringList alerts;
    QObject::connect(&room, &ChatRoom::alert, [&](const QString &, const QString &text) { alerts.append(text); });
    room.requestClientJinYanState();
    ASSERT_TRUE(waitUntil([&] { return room.isJinYan(); }));
    EXPECT_EQ(room.jinYanEndTime(), 1700000000);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("刷屏")});
    EXPECT_EQ(api.requests().first().query.queryItemValue(QStringLiteral("memberid")), QStringLiteral("1001"));

    // Refused: the state stays as it was.
    api.on("GET", QStringLiteral("/api/room/GetNoWordUserStatus"), FakeReply::json(QJsonObject{{"flag", 0}}));
    room.requestClientJinYanState();
    // The requests were not cleared, so the one from the first query counts too and the second
    // makes 2. No state changes on a refusal, so the test waits for the request and then for its
    // answer, not for a change in the room.
    ASSERT_TRUE(api.waitForRequests(QStringLiteral("/api/room/GetNoWordUserStatus"), 2));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(room.isJinYan());
    EXPECT_EQ(alerts.size(), 1);

    // Not muted (any state but 1) lifts it without a pop-up.
    api.on("GET", QStringLiteral("/api/room/GetNoWordUserStatus"),
           FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"state", 2}}}}));
    room.requestClientJinYanState();
    ASSERT_TRUE(waitUntil([&] { return !room.isJinYan(); }));
    EXPECT_EQ(alerts.size(), 1);
}

// A mute lasts through its end second: the server time of an issue reply
// lifts it only once that second has passed.
TEST_F(JinYanTest, AMuteIsLiftedOnceItsEndHasPassedAtTheServersTime)
{
    api.on("GET", QStringLiteral("/api/room/GetNoWordUserStatus"),
           FakeReply::json(QJsonObject{{"flag", 1},
                                       {"result", QJsonObject{{"state", 1}, {"endtime", 1772337600}, {"reason", "刷屏"}}}}));
    ChatRoom room(ChatRoom::Inputs{{}, roomId, 5, 1, {}, QStringLiteral("1")}, std::make_shared<FontTextMeasurer>(), 375);
    room.requestClientJinYanState();
    ASSERT_TRUE(waitUntil([&] { return room.isJinYan(); }));
    struct Case {
        const char *curtime;  // of the reply; the mute ends at 2026-03-01 12:00:00 GMT+8
        // Whether the room still counts as muted after this time. The end second itself is still
        // muted, so only the case one second past it expects false, and it comes last because the
        // cases share one room and one mute.
        bool muted;
    } cases[] = {{"2026-03-01 11:59:59", true}, {"2026-03-01 12:00:00", true}, {"2026-03-01 12:00:01", false}};
    for (const Case &c : cases) {
        room.clock().checkIsCanTouzhu(QString::fromLatin1(c.curtime), 1);
        EXPECT_EQ(room.isJinYan(), c.muted) << c.curtime;
    }
}

}  // namespace
