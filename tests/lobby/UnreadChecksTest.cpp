/*
 * Drives the unread-message and new-notice checks against a fake operator and reads the outcome
 * from a callback or from the badge on a `BadgeTabRoot`. The fixture stops the clock and signs in
 * member 10001, because both the age of a notice and the member's set of read ids decide whether
 * the badge shows. The checks are asynchronous, so a test sets the reply, starts the check and
 * waits for the answer before it looks at the result.
 */
#include "Common/UserManager.h"
#include "lobby/ReadNoticeSet.h"
#include "lobby/UnreadChecks.h"
#include "platform/core/Clock.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/lobby/LobbyTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace {

using UnreadChecks::UnreadMessages;

// Both checks ask this one path. Their queries tell them apart: `type=2` for messages, `type=1`
// for notices.
const QString messageListPath = QStringLiteral("/api/user/GetMessageList");

// The id is a JSON value so that a case can send it as a number or as text.
QJsonObject notice(const QJsonValue &id, const QString &addTime)
{
    return QJsonObject{{"Id", id}, {"Title", "公告"}, {"Add_Time", addTime}};
}

QJsonObject listReply(const QJsonValue &flag, const QJsonValue &result)
{
    return QJsonObject{{"flag", flag}, {"msg", ""}, {"result", result}};
}

// A signed-in member and the fake operator, on 15 June 2026 (UTC, the
// zone of the test process).
class UnreadChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        const qint64 now = QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        // The lambda holds its own copy of `now`, so it outlives this method and the time stands
        // still however long a test waits.
        Clock::setSource([now] { return now; });
        UserManager::sharedUser()->setMemberid(QStringLiteral("10001"));
    }
    // The user manager is shared by the whole process, so a member left signed in would carry over
    // into the next test.
    void TearDown() override { UserManager::sharedUser()->setMemberid({}); }

    // Runs the new-notice check against `notices` and waits for its reply.
    void checkNewNotices(const QJsonArray &notices)
    {
        // Starts from an empty record, so that the wait for one request below is met by this
        // check's request and not by that of an earlier call.
        server.clear();
        server.on("GET", messageListPath, FakeReply::json(listReply(1, notices)));
        UnreadChecks::checkNewNotices(&root);
        ASSERT_TRUE(server.waitForRequests(messageListPath, 1));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
    }

    FakeOperator server;
    BadgeTabRoot root;
};

}  // namespace

// Whether `result` is an array decides the answer, not the flag: a filled array gives Some, an
// empty one gives None even when refused with flag 0, and anything else gives NoAnswer.
TEST_F(UnreadChecksTest, TheUnreadMessageCheckAnswersSomeNoneOrNothing)
{
    struct Case {
        const char *what;
        QJsonValue reply;
        UnreadMessages answer;
    };
    const Case cases[] = {
        {"one unread", listReply(1, QJsonArray{QJsonObject{{"Id", 3}}}), UnreadMessages::Some},
        {"none", listReply(1, QJsonArray{}), UnreadMessages::None},
        {"refused but empty", listReply(0, QJsonArray{}), UnreadMessages::None},
        {"no result", QJsonObject{{"flag", 1}}, UnreadMessages::NoAnswer},
        {"result an object", listReply(1, QJsonObject{}), UnreadMessages::NoAnswer},
        {"result a text", listReply(1, "[]"), UnreadMessages::NoAnswer},
        {"not an envelope", QJsonArray{1}, UnreadMessages::NoAnswer},
    };
    // Sent unencoded, the `&` would end the member id at "10 01" and add a parameter `x` of its
    // own.
    UserManager::sharedUser()->setMemberid(QStringLiteral("10 01&x=1"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server.clear();
        server.on("GET", messageListPath, FakeReply::json(c.reply));
        // Stays empty until the callback runs, which tells "not answered yet" from each of the
        // three answers.
        std::optional<UnreadMessages> answer;
        QJsonValue reply;
        UnreadChecks::askUnreadMessages(&root, [&](UnreadMessages a, const QJsonValue &r) {
            answer = a;
            reply = r;
        });
        ASSERT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.answer);
        // The callback gets the reply as it came, even when it is no envelope at all.
        EXPECT_EQ(reply, c.reply);
        const RecordedRequest request = server.requests(messageListPath).value(0);
        EXPECT_EQ(request.query.toString(QUrl::FullyEncoded),
                  QStringLiteral("memberid=10%2001%26x%3D1&page=1&type=2&pagesize=10&Isread=0"));
        EXPECT_EQ(request.query.queryItemValue(QStringLiteral("memberid"), QUrl::FullyDecoded),
                  QStringLiteral("10 01&x=1"));
    }

    server.clear();
    server.on("GET", messageListPath, FakeReply::drop());
    bool called = false;
    UnreadChecks::askUnreadMessages(&root, [&](UnreadMessages, const QJsonValue &) { called = true; });
    ASSERT_TRUE(server.waitForRequests(messageListPath, 1));
    // Waits until the dropped request is over; before that, `called` would be false merely because
    // nothing had happened yet.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_FALSE(called) << "a transport failure is ignored";
}

// Judges replies without the network, with the day passed in. Counted from 15 June, a notice of
// the 12th (three days) is recent, while those of the 9th (six days) and the 1st are not.
TEST_F(UnreadChecksTest, ANoticeReplyShowsTheBadgeForARecentNoticeNotYetRead)
{
    struct Case {
        const char *what;
        QJsonValue reply;
        QStringList readIds;
        bool shows;
    };
    // Notice 1 is old and notice 2 is recent, so reading 2 hides the badge and reading 1 changes
    // nothing.
    const QJsonArray mixed{notice(1, "2026-06-01 10:00:00"), notice(2, "2026-06-12 10:00:00")};
    const Case cases[] = {
        {"recent, read set empty", listReply(1, mixed), {}, true},
        {"recent notice read", listReply(1, mixed), {"2"}, false},
        {"only the old one read", listReply(1, mixed), {"1"}, true},
        {"numeric id read as text", listReply(1, QJsonArray{notice(2, "2026-06-15 08:00:00")}), {"2"}, false},
        {"only old notices", listReply(1, QJsonArray{notice(1, "2026-06-09 23:00:00")}), {}, false},
        {"flag as text", listReply("1", mixed), {}, true},
        {"refused", listReply(0, mixed), {}, false},
        {"no result", QJsonObject{{"flag", 1}}, {}, false},
        {"elements not objects", listReply(1, QJsonArray{1, "2026-06-15"}), {}, false},
    };
    const QDate today(2026, 6, 15);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UnreadChecks::hasUnreadRecentNotice(c.reply, c.readIds, today), c.shows);
    }
}

TEST_F(UnreadChecksTest, TheNewNoticeCheckOnlyShowsTheBadgeAndJudgesByTheMembersOwnSet)
{
    const QJsonArray recent{notice("n7", "2026-06-14 10:00:00")};
    ReadNoticeSet::add(QStringLiteral("10001"), QStringLiteral("n7"));
    checkNewNotices(recent);
    EXPECT_EQ(server.requests(messageListPath).value(0).query.toString(),
              QStringLiteral("type=1&Isread=-1&page=1&pagesize=20"));
    EXPECT_FALSE(root.badgeShown()) << "member 10001 has read it";

    // The same notice is new again for another member, since read ids are kept by member id.
    UserManager::sharedUser()->setMemberid(QStringLiteral("10002"));
    checkNewNotices(recent);
    EXPECT_TRUE(root.badgeShown()) << "member 10002 has not";
    EXPECT_EQ(ReadNoticeSet::read(QStringLiteral("10001")), QStringList({"n7"}));

    checkNewNotices(QJsonArray{});
    EXPECT_TRUE(root.badgeShown()) << "the check never hides the badge";
}

TEST_F(UnreadChecksTest, TheNewNoticeCheckUsesTheSetAsItWasWhenAskedAndNeedsAMember)
{
    // The delay leaves time to mark n8 as read between the question and its answer. Were the set
    // looked up when the reply came, n8 would count as read and the badge would not show.
    server.on("GET", messageListPath,
              FakeReply::json(listReply(1, QJsonArray{notice("n8", "2026-06-15 10:00:00")})).delayed(200));
    UnreadChecks::checkNewNotices(&root);
    ReadNoticeSet::add(QStringLiteral("10001"), QStringLiteral("n8"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return root.badgeShown(); }));

    root.numberLab->setHidden(true);
    UserManager::sharedUser()->setMemberid({});
    UnreadChecks::checkNewNotices(&root);
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    // The record was not cleared, so the one request is that of the first check.
    EXPECT_EQ(server.requests(messageListPath).size(), 1) << "no member, no request";
}
