/*
 * Drives the wheel's packet through its claim on a held clock and checks the coin, the gift list,
 * the requests and the sheet with the amount. A test spins until the packet pops, taps the coin,
 * lets the fake server answer, then advances the clock through the animation. The coin makes
 * half-turns of 430 ms, and an answer takes visible effect only when the half-turn under way has
 * ended. An accepted claim then runs a last turn of 700 ms before the packet opens and flies
 * apart. The server's replies and request log last from case to case within a test, so looping
 * tests either clear them or count from a baseline.
 */
#include "tests/prizes/PrizesTesting.h"

#include "Common/AppHooks.h"
#include "Common/Common.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "tests/support/PostedNotifications.h"

#include <numbers>

namespace {

using namespace prize_replies;

// In radians, like the half-turn of pi. It is compared with EXPECT_DOUBLE_EQ, which allows only a
// few units in the last place, so the digits must not be shortened.
constexpr qreal lastTurn = 5.026548245743669;

// The wheel on the held clock, its packet popped for the first gift.
class Packet : public PrizesTest {
protected:
    // Takes 6200 ms of held time: 400 for the screen to settle, 5600 for the spin and 200 for the
    // packet to come in. The checks are EXPECT because ASSERT macros need a function that returns
    // void.
    LotteryViewController *popPacket(SharedGiftList list)
    {
        LotteryViewController *wheel = openWheel(std::move(list));
        clock.advance(400);
        EXPECT_TRUE(view_testing::tap(wheel->eview->btn));
        clock.advance(5600);
        EXPECT_TRUE(packetShown(wheel));
        clock.advance(200);
        return wheel;
    }
    // Taps the coin; the claim goes out and its answer is applied while the clock stands.
    void tapCoinAndAnswer(hongbao *packet, qint64 answerAfterMs)
    {
        // Counting first makes the wait below ask for a further claim; one left in the log by an
        // earlier tap would otherwise satisfy it at once.
        const qsizetype before = server.requests(claimPath).size();
        ASSERT_TRUE(view_testing::tap(packet->btnImg));
        // The clock moves before the answer is waited for, so the packet sees the answer arrive
        // exactly answerAfterMs after the tap.
        clock.advance(answerAfterMs);
        ASSERT_TRUE(server.waitForRequests(claimPath, int(before) + 1));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
    }
    qreal coinTurn(LotteryViewController *wheel) const { return wheel->bao->btnImg->rotationY(); }

    ManualClock clock;
};

}  // namespace

// The last turn starts at the first multiple of 430 ms after the answer. Answered at 200, the
// first half-turn ends at 430; answered at 1000, two have ended by 860 and the third ends at 1290.
TEST_F(Packet, AnAcceptedClaimTurnsOnUntilTheHalfTurnEndsThenOpensWithTheSound)
{
    const struct {
        qint64 answeredAt;   // ms after the tap
        qint64 lastTurnAt;   // when the last turn starts
    } cases[] = {{200, 430}, {1000, 1290}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answeredAt);
        sounds.played.clear();
        LotteryViewController *wheel = popPacket(gifts({gift("g1", 2), gift("g2", 5)}));
        hongbao *packet = wheel->bao;
        // Built before the tap and once per case, so it holds just the posts of this claim.
        PostedNotifications posts({QStringLiteral("motai")});
        tapCoinAndAnswer(packet, c.answeredAt);
        EXPECT_TRUE(packet->getResouce);
        EXPECT_FALSE(packet->btnImg->isUserInteractionEnabled());
        EXPECT_TRUE(packet->btnImg->isSelected()) << "the selected picture after 0.16 s";
        // Stops 5 ms before the change: for the first case 430 - 200 - 5 = 225, which is 425 ms
        // after the tap. The next step of 10 ms lands 5 ms after it.
        clock.advance(c.lastTurnAt - c.answeredAt - 5);
        EXPECT_DOUBLE_EQ(coinTurn(wheel), std::numbers::pi) << "still a half-turn";
        clock.advance(10);
        EXPECT_DOUBLE_EQ(coinTurn(wheel), lastTurn) << "the last turn";
        // Now 695 ms into the last turn, where nothing may have been posted or played yet; the
        // following 10 ms cross its end at 700.
        clock.advance(690);
        EXPECT_TRUE(posts.posted.isEmpty());
        EXPECT_TRUE(sounds.played.isEmpty());
        clock.advance(10);
        EXPECT_EQ(posts.posted, QStringList{QStringLiteral("motai")});
        EXPECT_EQ(sounds.played, QList<QUrl>{QUrl(QStringLiteral("qrc:/sounds/cashReceived.wav"))});
        EXPECT_EQ(wheel->dataArr->size(), 1);
        EXPECT_EQ(wheel->dataArr->first().giftid(), QStringLiteral("g2"));

        // The log is not cleared between the cases, so the newest claim is the one of this case.
        const RecordedRequest claim = server.requests(claimPath).last();
        EXPECT_EQ(claim.method, QByteArray("POST"));
        EXPECT_EQ(claim.body, QByteArray("giftid=g1"));
        EXPECT_EQ(claim.headers.value("session-token"), QByteArray("10&01|session-1"));
        EXPECT_EQ(claim.headers.value("authorization"), QByteArray("Bearer access-1"));
        // Other claims are skipped; a request for anything else that shares the claim's connection
        // fails the test.
        for (const RecordedRequest &other : server.requests())
            if (other.path != claimPath)
                EXPECT_NE(other.connection, claim.connection) << "a connection of its own";

        clock.advance(600);
        EXPECT_FALSE(packetShown(wheel)) << "off the window after the flight";
        // The sheet is closed and the wheel popped so that the next case opens a new wheel with
        // its full list.
        closeSheet();
        navigation->popViewController(false);
    }
}

TEST_F(Packet, AFailedClaimStopsTheCoinAndOffersToTryAgainOrToClose)
{
    int dropped = 0;
    // The hook belongs to the shared AppHooks and captures a local variable by reference, so it
    // has to be emptied before this test returns.
    AppHooks::installed().droppedNotice = [&dropped] { ++dropped; };
    const struct {
        const char *what;
        FakeReply answer;
        int droppedNotices;
    } cases[] = {
        {"flag 0", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "领取失败"}}), 0},
        {"dropped connection", FakeReply::drop(), 0},
        {"unreadable", FakeReply::raw("<html>busy</html>", "text/plain"), 0},
        {"signed out", FakeReply::json(QJsonObject{{"flag", -2}, {"msg", "请重新登录"}}), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dropped = 0;
        // Claims of the previous case may still be in the log, so this case's claims are cut out
        // from here on.
        const qsizetype before = claimedGiftids().size();
        const FakeReply answer = c.answer;
        answerClaims([answer](const QString &) { return answer; });
        // After a failure the wheel asks for its gifts again. This reply keeps g1 first, so the
        // second tap has the same gift to claim.
        server.on("GET", giftPath, FakeReply::json(giftReply({gift("g1", 2), gift("g2", 5)})));
        LotteryViewController *wheel = popPacket(gifts({gift("g1", 2), gift("g2", 5)}));
        hongbao *packet = wheel->bao;
        tapCoinAndAnswer(packet, 200);
        EXPECT_FALSE(packet->getResouce);
        EXPECT_TRUE(packet->failLab->isHidden()) << "not before the half-turn ends";
        // 200 + 240 = 440 ms after the tap, just past the end of the first half-turn at 430, when
        // the failure may show.
        clock.advance(240);
        EXPECT_DOUBLE_EQ(coinTurn(wheel), 0) << "stopped";
        EXPECT_TRUE(packet->btnImg->isUserInteractionEnabled());
        EXPECT_FALSE(packet->btnImg->isSelected());
        EXPECT_TRUE(view_testing::isShown(packet->failLab));
        clock.advance(2000);
        EXPECT_DOUBLE_EQ(coinTurn(wheel), 0) << "it stays stopped";
        EXPECT_EQ(dropped, c.droppedNotices);

        // Again, once the list has come back with the gift still first: the
        // same gift is claimed, and this time accepted.
        acceptClaims();
        // The coin claims nothing until the list has been had again, so the request is awaited
        // before the second tap.
        ASSERT_TRUE(server.waitForRequests(giftPath, 1));
        tapCoinAndAnswer(packet, 100);
        // (The network layer itself may send a claim again once after a dropped connection.)
        QStringList claimed = claimedGiftids().mid(before);
        // One failed and one accepted claim make two, and a resend can add a third. The count is
        // therefore a lower bound, and the ids are compared without duplicates.
        EXPECT_GE(claimed.size(), 2);
        claimed.removeDuplicates();
        EXPECT_EQ(claimed, QStringList{"g1"}) << "the same gift again";
        EXPECT_TRUE(packet->getResouce);
        EXPECT_TRUE(packet->failLab->isHidden());
        EXPECT_EQ(wheel->dataArr->first().giftid(), QStringLiteral("g2"));
        clock.advance(2000);
        closeSheet();

        // A failure closed: the gift stays first and the packet leaves the window.
        server.clear();
        answerClaims([answer](const QString &) { return answer; });
        // Holds only g2, as the wheel does once g1 was claimed, so the new request after this
        // failure leaves g2 first.
        server.on("GET", giftPath, FakeReply::json(giftReply({gift("g2", 5)})));
        ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
        clock.advance(5600);
        tapCoinAndAnswer(packet, 100);
        // 100 + 400 = 500 ms after the tap: the half-turn is over and the failed packet offers its
        // close button.
        clock.advance(400);
        ASSERT_TRUE(view_testing::tap(packet->closeBtn));
        EXPECT_FALSE(packetShown(wheel));
        EXPECT_EQ(wheel->dataArr->first().giftid(), QStringLiteral("g2"));
        EXPECT_TRUE(packet->closeBtn->isHidden());
        navigation->popViewController(false);
    }
    // Removes the lambda that refers to the local counter.
    AppHooks::installed().droppedNotice = {};
}

// The server credited the first gift but its answer was lost: no claim goes
// out before the gifts are had again, on the packet or by a new spin, and a
// failed asking keeps the spin off and asks again.
TEST_F(Packet, AfterAFailedClaimNothingIsClaimedBeforeTheGiftsAreAskedAgain)
{
    const struct {
        const char *what;
        bool credited;
        bool tapCoinAgain;  // or close the packet and spin again
    } cases[] = {
        {"credited, the coin tapped again", true, true},
        {"not credited, the coin tapped again", false, true},
        {"credited, closed and spun again", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The log runs on through the cases, so requests for the list are counted from this value:
        // asked + 1 is the one sent at once, asked + 2 the repeat.
        const int asked = int(server.requests(giftPath).size());
        const qsizetype claimsBefore = server.requests(claimPath).size();
        answerClaims([](const QString &) { return FakeReply::drop(); });
        // Flag 0 makes the asking itself fail. The wheel still holds its old list, can't tell
        // whether g1 was credited, and must keep the spin button off.
        server.on("GET", giftPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "繁忙"}}));
        LotteryViewController *wheel = popPacket(gifts({gift("g1", 2, "88.00"), gift("g2", 5, "2.50")}));
        hongbao *packet = wheel->bao;
        tapCoinAndAnswer(packet, 200);
        // The coin turns on until the failure has come through.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            clock.advance(430);
            return view_testing::isShown(packet->failLab);
        }));
        ASSERT_TRUE(server.waitForRequests(giftPath, asked + 1)) << "asked at once";
        // The failed answer has to be in before the replies are switched below; otherwise the
        // first asking could already get the good list.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_FALSE(wheel->eview->btn->isUserInteractionEnabled()) << "no spin while the list is in doubt";

        acceptClaims();
        // A credited g1 is missing from the server's list. The wheel's own copy gave g1 the amount
        // 88.00, which the sheet must still show after the gift has gone.
        const QJsonArray serverGifts = c.credited ? QJsonArray{gift("g2", 5)} : QJsonArray{gift("g1", 2), gift("g2", 5)};
        server.on("GET", giftPath, FakeReply::json(giftReply(serverGifts)));
        // Counted after the failure, because a dropped claim may have been sent more than once.
        const qsizetype claims = server.requests(claimPath).size();
        if (c.tapCoinAgain) {
            ASSERT_TRUE(view_testing::tap(packet->btnImg));
        } else {
            ASSERT_TRUE(view_testing::tap(packet->closeBtn));
            // Closing the packet does not clear the doubt about the list, so the spin stays off.
            EXPECT_FALSE(wheel->eview->btn->isUserInteractionEnabled());
        }
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(server.requests(claimPath).size(), claims) << "no claim before the list";
        // The clock has not moved since the failure, so the repeat is still waiting for its delay;
        // the 3000 ms below are enough to let it run out.
        EXPECT_EQ(server.requests(giftPath).size(), asked + 1) << "asked again after a while";
        clock.advance(3000);
        ASSERT_TRUE(server.waitForRequests(giftPath, asked + 2));
        ASSERT_TRUE(testing_support::waitUntilAnswered());

        QStringList left;
        for (const LotteryModel &g : wheel->dataArr->gifts())
            left << g.giftid();
        // Both ways end at g2 alone. A credited g1 is absent from the new list; an uncredited one
        // is first in it, is claimed by the tap that was waiting, and leaves then.
        EXPECT_EQ(left, QStringList{"g2"}) << "the first gift credited before, or claimed now";
        // The tap made while the list was in doubt is answered by the list: g1 is no longer in it,
        // so the packet opens without a second claim.
        if (c.credited && c.tapCoinAgain) {
            EXPECT_TRUE(packet->getResouce) << "the tapped packet's gift was credited: it opens";
            clock.advance(2000);
            ASSERT_TRUE(shownSheet());
            EXPECT_EQ(shownSheet()->moneyStr, QStringLiteral("88.00"));
            closeSheet();
        }
        if (c.credited) {
            EXPECT_FALSE(packetShown(wheel)) << "the gift is gone: the packet closes";
            ASSERT_TRUE(wheel->eview->btn->isUserInteractionEnabled());
            // The same packet object serves the next gift; its level line must now be that of g2.
            ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
            clock.advance(5600);
            ASSERT_TRUE(packetShown(wheel));
            EXPECT_EQ(packet->levelLab->text(), QStringLiteral("五星红包,金额随机"));
            tapCoinAndAnswer(packet, 100);
        } else {
            // No further tap is made here: the earlier one is carried out once the list confirms
            // that g1 is still there.
            ASSERT_TRUE(server.waitForRequests(claimPath, int(claims) + 1)) << "the gift still first is claimed";
            ASSERT_TRUE(testing_support::waitUntilAnswered());
        }
        EXPECT_TRUE(packet->getResouce);
        QStringList claimed = claimedGiftids().mid(claimsBefore);
        claimed.removeDuplicates();
        // Credited, the claims are the lost one for g1 and then g2. Not credited, g1 was claimed
        // twice and the duplicates fold into one.
        EXPECT_EQ(claimed, c.credited ? (QStringList{"g1", "g2"}) : QStringList{"g1"});
        EXPECT_EQ(server.requests(claimPath).last().body, c.credited ? QByteArray("giftid=g2") : QByteArray("giftid=g1"));
        clock.advance(2000);
        closeSheet();
        navigation->popViewController(false);
    }
}

TEST_F(Packet, WithoutTokensNothingIsClaimedAndWithoutANicknameTheNameLineSaysSo)
{
    // The nickname is emptied before the packet pops and the token only afterwards, so the wheel
    // still opens as for a signed-in member.
    UserManager::sharedUser()->setNick_name(QString());
    LotteryViewController *wheel = popPacket(gifts({gift("g1", 2)}));
    EXPECT_EQ(wheel->bao->nameLab->text(), QStringLiteral("暂无昵称"));
    UserManager::sharedUser()->setSessionToken(QString());
    // Tapped directly, since tapCoinAndAnswer would wait for a claim that must not come. The 450
    // ms pass the end of the first half-turn, when the failure shows.
    ASSERT_TRUE(view_testing::tap(wheel->bao->btnImg));
    clock.advance(450);
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(server.requests(claimPath).isEmpty());
    EXPECT_TRUE(view_testing::isShown(wheel->bao->failLab));
    EXPECT_EQ(wheel->dataArr->size(), 1);
}

// The packet keeps the gift it popped for. With the list replaced by g9, g1, g2, taking off the
// first entry would lose g9; going by id leaves g9 and g2. When g1 is no longer listed, nothing is
// removed.
TEST_F(Packet, TheClaimedGiftLeavesByItsIdWhenTheListWasReplacedMeanwhile)
{
    const struct {
        const char *what;
        QJsonArray replacement;
        QStringList left;
    } cases[] = {
        {"reordered", {gift("g9", 1), gift("g1", 2), gift("g2", 3)}, {"g9", "g2"}},
        {"claimed gift gone", {gift("g9", 1)}, {"g9"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SharedGiftList home = gifts({gift("g1", 2), gift("g2", 3)});
        LotteryViewController *wheel = popPacket(home);
        ASSERT_TRUE(view_testing::tap(wheel->bao->btnImg));
        // The test and the wheel hold the same list object, so this changes the wheel's gifts
        // between the tap and the claim's answer.
        home->replaceWith(ServerRecord::listOf<LotteryModel>(c.replacement));
        clock.advance(100);
        ASSERT_TRUE(server.waitForRequests(claimPath, 1));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(claimedGiftids(), QStringList{"g1"});
        QStringList left;
        for (const LotteryModel &g : home->gifts())
            left << g.giftid();
        EXPECT_EQ(left, c.left);
        clock.advance(2000);
        closeSheet();
        navigation->popViewController(false);
        // The next case waits for one claim and compares all claimed ids, so it needs an empty
        // log; the replies go with it and are registered again.
        server.clear();
        acceptClaims();
        server.on("GET", rulesPath, FakeReply::json(rulesReply()));
    }
}

TEST_F(Packet, TwoGiftsAreClaimedOneAfterTheOther)
{
    LotteryViewController *wheel = popPacket(gifts({gift("g1", 2), gift("g2", 5)}));
    tapCoinAndAnswer(wheel->bao, 100);
    clock.advance(2000);
    closeSheet();
    EXPECT_EQ(wheel->dataArr->size(), 1);
    ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
    // The wheel is already on screen, so the second spin needs no settling time before it.
    clock.advance(5600);
    EXPECT_EQ(wheel->bao->levelLab->text(), QStringLiteral("五星红包,金额随机"));
    tapCoinAndAnswer(wheel->bao, 100);
    EXPECT_EQ(claimedGiftids(), (QStringList{"g1", "g2"}));
    // The gift leaves the list as soon as the claim is accepted, before the packet has opened.
    EXPECT_TRUE(wheel->dataArr->isEmpty());
}

TEST_F(Packet, TheEnvelopeFliesApartByScreenWidthAndComesBackForTheNextGift)
{
    const struct {
        QSizeF screen;
        qreal a;
    } cases[] = {{{320, 568}, -160}, {{375, 667}, -210}, {{414, 736}, -250}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a);
        // The size is set before the new root and wheel are built, so that they are laid out for
        // this screen.
        ASSERT_TRUE(Screen::setSize(c.screen));
        Window::key()->setRootViewController(navigation = new LCPanNavigationController(new ViewController));
        LotteryViewController *wheel = popPacket(gifts({gift("g1", 2), gift("g2", 3)}));
        hongbao *packet = wheel->bao;
        // Resting heights of the parts, measured from the card's origin so that the same numbers
        // hold on the three screens.
        const QList<std::pair<View *, qreal>> home{{packet->topImg, 150}, {packet->botImg, 325}, {packet->lab, 200},
                                                   {packet->nameLab, 130}, {packet->levelLab, 170}, {packet->photoImg, 80}};
        const auto cardY = [packet](View *part) { return part->center().y() - packet->cardOrigin().y(); };
        tapCoinAndAnswer(packet, 100);
        // With the answer at 100, 330 more reach the turn's end at 430, 700 finish the last turn
        // and 10 go into the flight. The parts already report their end positions then.
        clock.advance(330 + 700 + 10);
        EXPECT_DOUBLE_EQ(cardY(packet->topImg), c.a);
        EXPECT_DOUBLE_EQ(packet->topImg->scaleX(), 1.5);
        EXPECT_DOUBLE_EQ(cardY(packet->botImg), 600);
        for (View *line : {static_cast<View *>(packet->lab), static_cast<View *>(packet->nameLab),
                           static_cast<View *>(packet->levelLab)})
            EXPECT_DOUBLE_EQ(cardY(line), c.a + 100);
        // Everything but the lower half follows from a: on the narrowest screen the top goes to
        // -160, the text lines to -60 and the photo to 40.
        EXPECT_DOUBLE_EQ(cardY(packet->photoImg), c.a + 200);
        EXPECT_DOUBLE_EQ(packet->btnImg->alpha(), 0);

        clock.advance(600);
        EXPECT_FALSE(packetShown(wheel));
        // The packet is used again for the next gift, so each part must be back in place, opaque
        // and unscaled once it has left the window.
        for (const auto &[part, y] : home) {
            EXPECT_DOUBLE_EQ(cardY(part), y);
            EXPECT_DOUBLE_EQ(part->alpha(), 1);
            EXPECT_DOUBLE_EQ(part->scaleX(), 1);
        }
        EXPECT_DOUBLE_EQ(packet->btnImg->alpha(), 1);
        EXPECT_DOUBLE_EQ(coinTurn(wheel), 0);
        EXPECT_FALSE(packet->btnImg->isSelected());
        EXPECT_EQ(packet->nameLab->text(), QStringLiteral("幸运星"));
        server.clear();
        acceptClaims();
        server.on("GET", rulesPath, FakeReply::json(rulesReply()));
    }
}

TEST_F(Packet, ThePacketAndTheLockGoWithTheWheelScreen)
{
    // A root rebuilt mid-spin (a forced sign-out) leaves the back-swipe working.
    LotteryViewController *wheel = openWheel(gifts({gift("g1", 2), gift("g2", 3)}));
    clock.advance(400);
    ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
    // One second into the spin the packet has not popped, yet the shared isAnima lock is set and
    // has to be released by the departing wheel.
    clock.advance(1000);
    ASSERT_TRUE(AppState::shared()->isAnima);
    Window::key()->setRootViewController(navigation = new LCPanNavigationController(new ViewController));
    // The old screen may go a little later than the root is replaced, so the flag is polled; the
    // check after it gives the verdict.
    testing_support::waitUntil([] { return !AppState::shared()->isAnima; });
    EXPECT_FALSE(AppState::shared()->isAnima);

    // A packet on the window goes with its screen.
    wheel = popPacket(gifts({gift("g1", 2)}));
    // A QPointer turns null when its object is destroyed, so the packet's end can be seen without
    // touching a dead pointer.
    const QPointer<hongbao> packet = wheel->bao;
    ASSERT_TRUE(packetShown(wheel));
    Window::key()->setRootViewController(navigation = new LCPanNavigationController(new ViewController));
    testing_support::waitUntil([&packet] { return packet.isNull(); });
    EXPECT_TRUE(packet.isNull());
    // Looks for a packet of any wheel, not just the one followed above.
    EXPECT_TRUE(view_testing::findViews([](View *view) { return qobject_cast<hongbao *>(view) != nullptr; }).isEmpty());
}

// A claim is its member's: answered once that member has signed out, while
// the packet still shows, it neither opens the packet nor takes the gift off
// the list.
TEST_F(Packet, AClaimAnsweredAfterItsMemberSignedOutChangesNothing)
{
    answerClaims([](const QString &) {
        // The delay leaves room to sign out after the claim has reached the server and before its
        // answer is back; without it the claim could be accepted first.
        return FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "领取成功"}}).delayed(400);
    });
    LotteryViewController *wheel = popPacket(gifts({gift("g1", 2), gift("g2", 5)}));
    hongbao *packet = wheel->bao;
    ASSERT_TRUE(view_testing::tap(packet->btnImg));
    ASSERT_TRUE(server.waitForRequests(claimPath, 1));
    Common::loginQuit();
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    // Runs past two half-turn ends, at 430 and 860 ms, where an answer would have taken effect.
    clock.advance(1000);
    EXPECT_FALSE(packet->getResouce);
    EXPECT_FALSE(shownSheet());
    EXPECT_EQ(wheel->dataArr->size(), 2);
}

// The server credited the gift but its answer was lost, and the coin is
// pressed again at once: the packet claims only its own gift and shows the
// amount of that gift, never the next one's.
TEST_F(Packet, ACoinPressedAgainAfterALostClaimClaimsOnlyItsOwnGiftAndShowsItsAmount)
{
    const struct {
        const char *what;
        bool byScreenReader;
    } cases[] = {
        {"pressed by touch", false},
        {"pressed by a screen reader", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.clear();
        server.on("GET", rulesPath, FakeReply::json(rulesReply()));
        // What the server holds, shared with the handlers so that it outlives this block. The
        // wheel gets a copy with both gifts and does not see the server remove one.
        auto held = std::make_shared<QJsonArray>(QJsonArray{gift("g1", 2, "88.00"), gift("g2", 5, "2.50")});
        auto claims = std::make_shared<int>(0);
        answerClaims([held, claims](const QString &giftid) {
            // Credits the gift before answering, so even the dropped claim counts. The index steps
            // back after a removal: with g1 removed at 0, i becomes -1 and then 0, where g2 now
            // stands.
            for (qsizetype i = 0; i < held->size(); ++i)
                if (held->at(i).toObject().value("giftid").toString() == giftid)
                    held->removeAt(i--);
            return (*claims)++ == 0 ? FakeReply::drop() : FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "领取成功"}});
        });
        server.on("GET", giftPath, [held](const RecordedRequest &) { return FakeReply::json(giftReply(*held)); });
        LotteryViewController *wheel = popPacket(gifts(*held));
        hongbao *packet = wheel->bao;
        ASSERT_TRUE(view_testing::tap(packet->btnImg));
        ASSERT_TRUE(server.waitForRequests(claimPath, 1));
        ASSERT_TRUE(server.waitForRequests(giftPath, 1)) << "the failure makes the wheel ask the list again";
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        // Just 50 ms after the tap the coin is still in its first half-turn. The result of the
        // press is not checked, because the outcome below must hold whether or not the coin takes
        // it.
        clock.advance(50);
        if (c.byScreenReader)
            view_testing::pressByAccessibility(packet->btnImg);
        else
            view_testing::tap(packet->btnImg);
        ASSERT_TRUE(testing_support::waitUntil([&] {
            clock.advance(100);
            return shownSheet() != nullptr;
        }));
        EXPECT_EQ(shownSheet()->moneyStr, QStringLiteral("88.00"));
        // A second claim would add g1 again, or g2 had the packet moved on to the list's new first
        // gift; the sheet would then show 2.50.
        EXPECT_EQ(claimedGiftids(), QStringList{"g1"}) << "one claim, of the packet's own gift";
        ASSERT_EQ(wheel->dataArr->size(), 1);
        EXPECT_EQ(wheel->dataArr->first().giftid(), QStringLiteral("g2"));
        closeSheet();
        navigation->popViewController(false);
    }
}
