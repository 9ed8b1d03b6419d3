// The home screen's gift invitation: the member's chances at load and
// after a sign-in, whether the draw is enabled, the invitation and its two
// buttons.
#include "platform/core/NotificationCenter.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/testing/ViewTesting.h"
#include "prizes/LotteryViewController.h"
#include "tests/fixtures/PrizeReplies.h"
#include "tests/lobby/HallTesting.h"

#include <QJsonArray>

using testing_support::waitUntil;

namespace {

using namespace prize_replies;

// Ids come out in list order with repeats kept, so comparing the result with a QStringList checks
// the content, the order and the number of gifts in one go.
QStringList giftids(const SharedGiftList &list)
{
    QStringList ids;
    for (const LotteryModel &gift : list->gifts())
        ids << gift.giftid();
    return ids;
}

// Notes, for each "reloadTab", the draw's state at that moment.
class ReloadTabs : public QObject {
public:
    ReloadTabs()
    {
        // The state is read inside the handler, at the moment of the post. Reading it after the
        // test's waits would hide a "reloadTab" posted before the new value was stored.
        NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("reloadTab"),
                                                        [this](const QVariant &) { enabled << AppState::shared()->enabled; });
    }
    // One entry for each post: an empty list means no "reloadTab" came, and two entries would mean
    // it was posted twice.
    QList<int> enabled;
};

class HallGifts : public HallTest {
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        server.on("GET", rulesPath, FakeReply::json(rulesReply()));
    }
    // A home screen whose gift list held `old` before its first reply.
    HallViewController *showHallWith(const QStringList &old = {})
    {
        // The list is filled before the push, because loading starts the gift request. Filled any
        // later, the held ids could land on top of the reply.
        auto *hall = new HallViewController;
        QList<LotteryModel> held;
        for (const QString &id : old)
            held << LotteryModel::withDictionary(gift(id, 1));
        hall->LdataArr->replaceWith(held);
        navigation->pushViewController(hall, false);
        waitUntilLoaded(hall);
        return hall;
    }
    // `count` is the total of gift requests the server has recorded so far, not the number of new
    // ones. Waiting for the request comes first: before it is sent, nothing may be outstanding and
    // the second wait could end too early.
    bool waitForGiftAnswers(int count)
    {
        return server.waitForRequests(giftPath, count) && testing_support::waitUntilAnswered();
    }
    // False both before the invitation was ever built and after it was taken off its superview.
    // The null test has to come first.
    static bool invitationShown(HallViewController *hall) { return hall->_backView && hall->_backView->superview(); }
};

}  // namespace

// Each row builds a fresh home screen under the same signed-in member. The two rows with a bad
// flag carry three gifts and enabled 0 on purpose, so a reply that was wrongly taken would show up
// in the list and in the state.
TEST_F(HallGifts, TheGiftReplySetsTheListTheDrawAndTheInvitation)
{
    const QJsonArray three{gift("g1", 1), gift("g2", 3), gift("g3", 5)};
    const struct {
        const char *what;
        QJsonObject reply;
        QStringList list;       // the list afterwards (it held "old" before)
        int enabled;            // AppState enabled afterwards (1 before)
        bool reloadTab;
        bool invitation;
    } cases[] = {
        {"three gifts", giftReply(three, 1, "T"), {"g1", "g2", "g3"}, 1, true, true},
        {"enabled as text", giftReply(three, "1", "T"), {"g1", "g2", "g3"}, 1, true, true},
        {"two gifts, not enabled", giftReply({gift("g1", 1), gift("g2", 2)}, 0), {"g1", "g2"}, 0, true, false},
        {"no gifts", giftReply({}, 1), {"old"}, 1, true, false},
        {"no gifts, not enabled", QJsonObject{{"flag", 1}, {"enabled", 0}}, {"old"}, 0, true, false},
        {"flag 0", QJsonObject{{"flag", 0}, {"gifts", three}, {"enabled", 0}}, {"old"}, 1, false, false},
        {"flag -2", QJsonObject{{"flag", -2}, {"gifts", three}, {"enabled", 0}}, {"old"}, 1, false, false},
    };
    signIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.on("GET", giftPath, FakeReply::json(c.reply));
        // Put back to 1 for every row, so that a reply setting 0 can be told from one that is
        // ignored.
        AppState::shared()->enabled = 1;
        // Made before the screen, so that a post during loading is noted, and made anew in each
        // row, so that the notes start empty.
        ReloadTabs reloads;
        // Requests of earlier rows stay recorded, so the wait below is counted from here: the
        // first row has asked 0 times and waits for 1 request, the next starts from what that
        // left.
        const int asked = int(server.requests(giftPath).size());
        HallViewController *hall = showHallWith({"old"});
        ASSERT_TRUE(waitForGiftAnswers(asked + 1));
        EXPECT_EQ(server.requests(giftPath).last().query.queryItemValue("memberid"), QStringLiteral("10001"));
        EXPECT_EQ(giftids(hall->LdataArr), c.list);
        EXPECT_EQ(AppState::shared()->enabled, c.enabled);
        // In the row with two gifts the state goes from 1 to 0, so the note must be {0}. A post
        // sent before the state was stored would have noted {1}.
        EXPECT_EQ(reloads.enabled, c.reloadTab ? QList<int>{c.enabled} : QList<int>{}) << "posted after enabled";
        EXPECT_EQ(invitationShown(hall), c.invitation);
        EXPECT_EQ(hall->_backView.isNull(), !c.invitation) << "built, pictures and all, only when it shows";
        if (c.invitation) {
            EXPECT_EQ(hall->tishiLab->text(), QStringLiteral("T"));
            // The number is how many gifts the reply holds: 3 here, although their second values
            // 1, 3 and 5 add up to 9.
            EXPECT_EQ(hall->choujiangLab->text(), QStringLiteral("★ 您可以抽奖3次 ★"));
        }
        closePopUps();
        // A QPointer of the test's own, since the home screen may be gone after the pop and its
        // member can't be read then. In rows without an invitation it is null from the start and
        // the wait ends at once.
        const QPointer<View> invitation = hall->_backView;
        navigation->popViewController(false);
        waitUntil([&invitation] { return invitation.isNull(); });
        EXPECT_TRUE(invitation.isNull()) << "it goes with the home screen";
    }
}

TEST_F(HallGifts, TwoFailuresOfAHomeScreensLifeAreAskedAgain)
{
    signIn();
    server.on("GET", giftPath, FakeReply::raw("busy", "text/plain", 503));
    HallViewController *hall = showHallWith();
    // The first request and two retries make 3, each answered with 503.
    ASSERT_TRUE(waitForGiftAnswers(3));
    EXPECT_EQ(server.requests(giftPath).size(), 3);
    EXPECT_EQ(hall->requestLotterynum, 3);
    // The counter runs on through the screen's life and doesn't start over with a new post. This
    // failure therefore finds both retries spent, and the total ends at 3 + 1 = 4.
    NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
    ASSERT_TRUE(waitForGiftAnswers(4));
    EXPECT_EQ(server.requests(giftPath).size(), 4) << "no further retry";
    EXPECT_EQ(hall->requestLotterynum, 4);
}

TEST_F(HallGifts, NoMemberNoRequestUntilASignIn)
{
    server.on("GET", giftPath, FakeReply::json(giftReply({gift("g1", 2)}, 1, "T")));
    HallViewController *hall = showHallWith();
    // Lets the requests the screen does make be answered first, so that the empty gift list below
    // isn't just a matter of looking too soon.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(server.requests(giftPath).isEmpty());
    EXPECT_EQ(AppState::shared()->enabled, 0);
    signIn();
    // The test posts "getLottery" itself; the home screen already on show reacts to it without
    // being loaded again.
    NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
    ASSERT_TRUE(waitForGiftAnswers(1));
    EXPECT_TRUE(invitationShown(hall));
    EXPECT_EQ(hall->choujiangLab->text(), QStringLiteral("★ 您可以抽奖1次 ★"));
}

TEST_F(HallGifts, AcceptOpensTheWheelOnTheSameListAndRefuseOnlyCloses)
{
    signIn();
    server.on("GET", giftPath, FakeReply::json(giftReply({gift("g1", 2), gift("g2", 4)}, 1, "T")));
    HallViewController *hall = showHallWith();
    ASSERT_TRUE(waitForGiftAnswers(1));
    // A second reply while it is up: one invitation, with the later reply's lines.
    server.on("GET", giftPath, FakeReply::json(giftReply({gift("g3", 1)}, 1, "later")));
    NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
    ASSERT_TRUE(waitForGiftAnswers(2));
    EXPECT_EQ(hall->tishiLab->text(), QStringLiteral("later"));
    EXPECT_EQ(hall->choujiangLab->text(), QStringLiteral("★ 您可以抽奖1次 ★"));
    EXPECT_EQ(view_testing::findViews([hall](View *view) { return view == hall->_backView; }).size(), 1);
    view_testing::saveShot(QStringLiteral("prizes-invitation"));

    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("残忍拒绝"))));
    // The result of this wait is ignored because the next line gives the verdict; a timeout simply
    // makes that expectation fail.
    waitUntil([hall] { return !invitationShown(hall); });
    EXPECT_FALSE(invitationShown(hall));
    EXPECT_EQ(navigation->topViewController(), hall);

    NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
    ASSERT_TRUE(waitForGiftAnswers(3));
    ASSERT_TRUE(invitationShown(hall)) << "shown again by the next reply";
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("立即抽奖"))));
    waitUntil([this] { return qobject_cast<LotteryViewController *>(navigation->topViewController()) != nullptr; });
    auto *wheel = qobject_cast<LotteryViewController *>(navigation->topViewController());
    // The cast gives null if the wheel never came, so this must stop the test before the list is
    // read through it.
    ASSERT_NE(wheel, nullptr);
    // Pointers are compared, not contents: a copy holding equal gifts would fail here.
    EXPECT_EQ(wheel->dataArr.get(), hall->LdataArr.get()) << "the home screen's list itself";
    EXPECT_FALSE(invitationShown(hall));
}

TEST_F(HallGifts, ALateAnswerForAMemberWhoSignedOutShowsNothingToTheNext)
{
    signIn();
    // The late reply carries enabled 1, so starting from 0 makes it visible if that reply is
    // taken.
    AppState::shared()->enabled = 0;
    // Held until the next member has surely signed in.
    server.on("GET", giftPath, FakeReply::json(giftReply({gift("gA", 2)}, 1, "A")).delayed(400));
    ReloadTabs reloads;
    HallViewController *hall = showHallWith();
    // Waits only until the request has reached the server. Waiting for its answer too would let it
    // arrive while the first member is still signed in.
    ASSERT_TRUE(server.waitForRequests(giftPath, 1));
    Common::loginQuit();
    UserManager::sharedUser()->setMemberid(QStringLiteral("20002"));
    UserManager::sharedUser()->setGuid(QStringLiteral("g-B"));
    // Both waits are needed before the checks: the held answer has to arrive and the work it
    // queues has to run. Otherwise the checks would pass merely because nothing had happened yet.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(testing_support::waitForQueuedWork());

    EXPECT_EQ(giftids(hall->LdataArr), QStringList());
    EXPECT_FALSE(invitationShown(hall));
    EXPECT_EQ(AppState::shared()->enabled, 0);
    EXPECT_EQ(reloads.enabled, QList<int>());

    // The next member's own request is answered.
    server.on("GET", giftPath, FakeReply::json(giftReply({gift("gB", 1)}, 1, "B")));
    NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
    ASSERT_TRUE(waitForGiftAnswers(2));
    EXPECT_EQ(server.requests(giftPath).last().query.queryItemValue("memberid"), QStringLiteral("20002"));
    EXPECT_EQ(giftids(hall->LdataArr), QStringList{"gB"});
}

TEST_F(HallGifts, EveryGiftOfALongReplyIsHeldInItsOrder)
{
    const int count = 20001;
    QJsonArray many;
    QStringList expected;
    for (int index = 0; index < count; ++index) {
        // The second value runs from 1 to 5 and round again: index 4 gives 5, index 5 gives 1.
        many.append(gift(QStringLiteral("g%1").arg(index), 1 + index % 5));
        expected << QStringLiteral("g%1").arg(index);
    }
    signIn();
    server.on("GET", giftPath, FakeReply::json(giftReply(many, 1, "T")));
    HallViewController *hall = showHallWith({"old"});
    ASSERT_TRUE(waitForGiftAnswers(1));
    EXPECT_EQ(giftids(hall->LdataArr), expected);
    ASSERT_TRUE(invitationShown(hall));
    // The count in the text must be that of the whole reply, 20001, with the earlier "old" entry
    // not added to it.
    EXPECT_EQ(hall->choujiangLab->text(), QStringLiteral("★ 您可以抽奖%1次 ★").arg(count));
}

TEST_F(HallGifts, TheGiftsOfAnEarlierRequestThatAnswersLastAreDropped)
{
    signIn();
    int asked = 0;
    // Runs once per request and tells them apart by order of arrival: the first gets two gifts
    // after 800 ms, later ones a single gift at once. Both belong to the same member, so the
    // member's id can't be what separates them.
    server.on("GET", giftPath, [&asked](const RecordedRequest &) {
        return ++asked == 1 ? FakeReply::json(giftReply({gift("slow1", 1), gift("slow2", 2)}, 1, "slow")).delayed(800)
                            : FakeReply::json(giftReply({gift("fast", 3)}, 1, "fast"));
    });
    HallViewController *hall = showHallWith();
    // The first request must have reached the server before the second is prompted, or the slow
    // reply could go to the wrong one.
    ASSERT_TRUE(server.waitForRequests(giftPath, 1));
    NotificationCenter::defaultCenter().post(QStringLiteral("getLottery"));
    // Waits for the content, since waiting for all answers would also wait for the slow one and
    // hide that the fast one was shown first.
    ASSERT_TRUE(waitUntil([hall] { return giftids(hall->LdataArr) == QStringList{"fast"}; })) << "the later request's";
    ASSERT_TRUE(waitForGiftAnswers(2));
    EXPECT_EQ(giftids(hall->LdataArr), QStringList{"fast"}) << "the slow first answer came after and changed nothing";
    EXPECT_EQ(hall->tishiLab->text(), QStringLiteral("fast"));
}
