/*
 * Tests the prize wheel from opening to the packet: the choice of sector and angle, the requests
 * for gifts and rules, the locks during a spin, and the layout for different screens and rule
 * texts. A tap on the disc's button draws from the random source, first for the sector and then
 * for the offset, turns the disc and ends with the packet on screen. Tests that need only the
 * outcome make animation instant and check right after the tap; the one that looks inside a spin
 * steps a manual clock.
 */
#include "tests/prizes/PrizesTesting.h"

#include "platform/core/Clock.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"

#include <QJsonArray>

namespace {

using namespace prize_replies;

// The random source gives these values, in turn, then 0.
void randomValues(QList<quint32> values)
{
    // The list is shared because std::function may copy the lambda; separate copies would each
    // start again from the first value.
    auto queue = std::make_shared<QList<quint32>>(std::move(values));
    Random::setSource([queue] { return queue->isEmpty() ? 0u : queue->takeFirst(); });
}

class Wheel : public PrizesTest {};

}  // namespace

TEST_F(Wheel, StopsInASectorOfTheGiftsLevelAtTheAngleOfItsOffset)
{
    // The random value picks among the level's sectors: 0, 3 and 9 give sectors 0, 8 and 10 for
    // level 1. Levels outside 1 to 5, here 0 and 6, give sector 0.
    const struct {
        int level;
        QList<quint32> random;
        int sector;
    } cases[] = {
        {1, {0}, 0}, {1, {3}, 8}, {1, {9}, 10}, {2, {1}, 6}, {2, {5}, 11}, {3, {0}, 1}, {3, {1}, 9},
        {4, {7}, 4}, {5, {3}, 7}, {0, {4}, 0}, {6, {1}, 0},
    };
    for (const auto &c : cases) {
        randomValues(c.random);
        EXPECT_EQ(EView::stopSector(c.level), c.sector) << "level " << c.level;
    }
    // The offset shifts the stop inside the sector: 19 steps add about 0.4264, or 0.0224 a step.
    EXPECT_DOUBLE_EQ(EView::stopAngle(4, 0), 28.842812552957717);
    EXPECT_DOUBLE_EQ(EView::stopAngle(4, 19), 29.269171555944908);

    // A spin of a level 4 gift with the offset 19 ends at that angle and pops the packet.
    Animation::setInstant(true);
    LotteryViewController *wheel = openWheel(gifts({gift("g4", 4)}));
    // Set after the wheel has opened, so that the spin gets them: 0 picks the level's sector 4, 19
    // is the offset.
    randomValues({0, 19});
    ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
    EXPECT_DOUBLE_EQ(wheel->eview->bgView->rotation(), 29.269171555944908);
    EXPECT_TRUE(packetShown(wheel));
    EXPECT_EQ(wheel->bao->levelLab->text(), QStringLiteral("四星红包,金额随机"));
    EXPECT_EQ(wheel->bao->lab->text(), QStringLiteral("恭喜发财,大吉大利"));
    ASSERT_TRUE(server.waitForRequests(beforeOpenPath, 1));
    EXPECT_EQ(server.requests(beforeOpenPath).first().query.queryItemValue("giftid"), QStringLiteral("g4"));
    EXPECT_EQ(wheel->dataArr->size(), 1) << "the gift stays until it is claimed";
}

TEST_F(Wheel, OpensWithOrWithoutGiftsAndCountsEveryAnswerDown)
{
    Animation::setInstant(true);
    const QJsonArray three{gift("g1", 1), gift("g2", 2), gift("g3", 3)};
    // The refused gift reply carries three gifts and still leaves the button off: the flag
    // decides, not the list.
    const struct {
        const char *what;
        bool opener;                       // opened from the invitation with `three`
        std::optional<FakeReply> giftAnswer;  // GetGift
        FakeReply rulesAnswer;
        int asked;     // GetGift requests
        bool canSpin;  // the spin button is normal and touchable
        bool rulesShown;
        bool packetPops;
    } cases[] = {
        {"from the invitation", true, {}, FakeReply::json(rulesReply()), 0, true, true, false},
        {"from the member page", false, FakeReply::json(giftReply(three)), FakeReply::json(rulesReply()), 1, true, true,
         false},
        {"no gifts", false, FakeReply::json(giftReply({})), FakeReply::json(rulesReply()), 1, false, true, false},
        {"gifts refused", false, FakeReply::json(QJsonObject{{"flag", 0}, {"gifts", three}}),
         FakeReply::json(rulesReply()), 1, false, true, false},
        {"rules refused", false, FakeReply::json(giftReply(three)), FakeReply::json(QJsonObject{{"flag", 0}}), 1, true,
         false, false},
        {"gifts dropped", false, FakeReply::drop(), FakeReply::json(rulesReply()), 1, false, true, false},
        {"rules dropped", true, {}, FakeReply::drop(), 0, true, false, false},
        {"unopened packet first", false, FakeReply::json(giftReply({gift("u1", 2, "3", 2), gift("g2", 1)})),
         FakeReply::json(rulesReply()), 1, true, true, true},
        // Only a rules reply with flag 1 lets the unopened packet pop.
        {"unopened packet, rules dropped", true, {}, FakeReply::drop(), 0, true, false, false},
        {"unopened packet, rules refused", true, {}, FakeReply::json(QJsonObject{{"flag", 0}}), 0, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the requests of the case before, so the checks on giftPath below see this case
        // alone.
        server.clear();
        server.on("GET", rulesPath, c.rulesAnswer);
        if (c.giftAnswer)
            server.on("GET", giftPath, *c.giftAnswer);
        SharedGiftList list;
        // The case's name picks the list: one that begins with "unopened" gets the unopened
        // packet, others get the three gifts. Renaming a case can change what it tests.
        if (c.opener)
            list = gifts(QByteArray(c.what).startsWith("unopened") ? QJsonArray{gift("u1", 2, "3", 2)} : three);
        LotteryViewController *wheel = openWheel(list);
        // A dropped GET may be sent again by the network layer itself.
        EXPECT_EQ(server.requests(giftPath).size() > 0, c.asked > 0);
        if (c.asked)
            EXPECT_EQ(server.requests(giftPath).first().query.queryItemValue("memberid", QUrl::FullyDecoded),
                      QStringLiteral("10&01"));
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(!wheel->eview->btn->isSelected() && wheel->eview->btn->isUserInteractionEnabled(), c.canSpin);
        EXPECT_EQ(!wheel->text->isHidden(), c.rulesShown);
        EXPECT_EQ(packetShown(wheel), c.packetPops);
        if (c.packetPops)
            EXPECT_EQ(wheel->bao->lab->text(), QStringLiteral("未拆开的红包"));
        // Pointers are compared, since a copy with equal rows would hide from the opener what the
        // wheel changes in its list.
        if (list)
            EXPECT_EQ(wheel->dataArr.get(), list.get()) << "the opener's list itself";
        if (!c.canSpin) {
            // With instant animation a spin would have popped the packet by the time tap returns,
            // so no wait is needed to show that none began.
            view_testing::tap(wheel->eview->btn);
            EXPECT_FALSE(packetShown(wheel));
        }
        navigation->popViewController(false);
    }
}

TEST_F(Wheel, AFailedOpeningRequestTakesTheOverlayAwayWithoutWaitingForTheOther)
{
    const struct {
        const char *what;
        FakeReply giftAnswer;
        FakeReply rulesAnswer;
        QString failedPath;
    } cases[] = {
        {"gifts dropped", FakeReply::drop(), FakeReply::hang(), giftPath},
        {"rules dropped", FakeReply::hang(), FakeReply::drop(), rulesPath},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.clear();
        server.on("GET", giftPath, c.giftAnswer);
        server.on("GET", rulesPath, c.rulesAnswer);
        // openWheel won't do here: it waits until requests are answered, and one of these hangs.
        auto *wheel = new LotteryViewController;
        navigation->pushViewController(wheel, false);
        EXPECT_TRUE(overlayShown());
        ASSERT_TRUE(server.waitForRequests(c.failedPath, 1));
        // The other request is still out; its time-out is far off.
        EXPECT_TRUE(testing_support::waitUntil([] { return !overlayShown(); }));
        // Still one count for each opening request: the overlay went because of the failure
        // itself, not because the counter ran out.
        EXPECT_EQ(wheel->flagNum, 2) << "a failure counts nothing down";
        EXPECT_FALSE(packetShown(wheel));
        navigation->popViewController(false);
    }
}

TEST_F(Wheel, BackRecordAndBackSwipeDoNothingWhileItTurns)
{
    ManualClock clock;
    LotteryViewController *wheel = openWheel(gifts({gift("g1", 3)}));
    clock.advance(400);
    // The root and the wheel. Staying at 2 later rules out both a pop, which gives 1, and a pushed
    // record, which gives 3.
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
    clock.advance(1000);
    EXPECT_TRUE(AppState::shared()->isAnima);
    view_testing::tap(wheel->backButton);
    view_testing::tap(wheel->recordButton);
    view_testing::drag({40, 400}, {250, 400}, 0.1, 10);
    // Lets a deferred push or pop happen before the stack is checked.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "still the wheel alone on top";
    EXPECT_EQ(navigation->topViewController(), wheel);

    // Now 1000 + 4600 = 5600 ms after the tap, past the end of the spin.
    clock.advance(4600);
    EXPECT_FALSE(AppState::shared()->isAnima);
    EXPECT_TRUE(packetShown(wheel));
    EXPECT_TRUE(wheel->backButton->isUserInteractionEnabled());
    EXPECT_TRUE(wheel->recordButton->isUserInteractionEnabled());
}

TEST_F(Wheel, PicturesAndHeaderFollowTheScreenWidth)
{
    Animation::setInstant(true);
    const struct {
        QSizeF screen;
        const char *background;
        const char *header;
        qreal headerHeight;
    } cases[] = {
        {{320, 568}, "kaijiang5", "zhuanpan5", 118},
        {{375, 667}, "kaijiang6", "zhuanpan6", 139},
        {{414, 736}, "kaijiangp", "zhuanpan6p", 153},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.header);
        // The size comes first because the wheel picks its pictures and positions for the screen
        // it is built on.
        ASSERT_TRUE(Screen::setSize(c.screen));
        LotteryViewController *wheel = openWheel(gifts({gift("g1", 1)}));
        EXPECT_EQ(Images::nameOf(wheel->imgView->image()), QLatin1String(c.background));
        EXPECT_FALSE(wheel->imgView->image().isNull());
        // Centred across the screen with the header's height as its top: at width 320, x is (320 -
        // 286) / 2 = 17.
        EXPECT_EQ(wheel->eview->frame(), QRectF((c.screen.width() - 286) / 2, c.headerHeight, 286, 286));
        navigation->popViewController(false);
    }
}

TEST_F(Wheel, ALongRuleTextGrowsTheBoxTheContentAndTheBackground)
{
    Animation::setInstant(true);
    QString rules;
    for (int i = 1; i <= 14; ++i)
        rules += QStringLiteral("%1、每日充值达到一定金额即可获得一次抽奖机会;\n").arg(i);
    server.on("GET", rulesPath, FakeReply::json(rulesReply(rules)));
    LotteryViewController *wheel = openWheel(gifts({gift("g1", 1)}));
    const qreal box = wheel->text->frame().height();
    ASSERT_GT(box, 140);
    EXPECT_EQ(wheel->text->text(), rules);
    // Content and background grow by what the box has beyond 120: a box of 300 gives 644 + 180 =
    // 824 and 900 + 180 = 1080. The background's top stays at -200, so it grows downwards only.
    EXPECT_DOUBLE_EQ(wheel->scView->contentSize().height(), 644 + box - 120);
    EXPECT_DOUBLE_EQ(wheel->imgView->frame().height(), 900 + box - 120);
    EXPECT_DOUBLE_EQ(wheel->imgView->frame().top(), -200);
}
