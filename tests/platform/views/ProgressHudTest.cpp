/*
 * A HUD is laid over a screen whose taps are counted, and these tests check what it blocks, which
 * content it shows, how its box is sized and when it is deleted. Fades finish at once by default,
 * so most checks follow a call directly. The last test turns that off and steps a ManualClock
 * through half-finished fades. Deletion after a hide is waited for, with a QPointer turning null
 * as the sign.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// A screen whose whole area is a button that counts its taps.
class ProgressHudTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch is static and outlives the fixture, so TearDown has to put it back for the
        // tests that run afterwards.
        Animation::setInstant(true);
        screen = view_testing::showTapCountingScreen(screenTaps);
    }
    void TearDown() override { Animation::setInstant(false); }

    View *view() const { return screen->view(); }
    static QList<View *> shownWheels()
    {
        return view_testing::findViews([](View *v) { return qobject_cast<ActivityIndicator *>(v) != nullptr; });
    }

    ViewController *screen = nullptr;
    // Starts at zero for each test, because gtest builds a new fixture every time.
    int screenTaps = 0;
};

}  // namespace

TEST_F(ProgressHudTest, AShownHudWaitsTheViewUnlessItsTouchesPassThrough)
{
    ProgressHud *hud = ProgressHud::showAddedTo(view(), false);
    EXPECT_EQ(hud->superview(), view());
    EXPECT_EQ(hud->frame(), view()->bounds());
    EXPECT_TRUE(view_testing::isShown(hud));
    // The point is near the corner, away from the centred box, so the HUD's empty area has to stop
    // taps too.
    view_testing::tapAt(QPointF(30, 30));
    EXPECT_EQ(screenTaps, 0);

    hud->setUserInteractionEnabled(false);
    view_testing::tapAt(QPointF(30, 30));
    // The second tap lands where the box stands, so the box itself must let touches through as
    // well.
    view_testing::tapAt(view()->bounds().center());
    EXPECT_EQ(screenTaps, 2);
}

TEST_F(ProgressHudTest, EachModeShowsItsOwnContentAboveTheText)
{
    // The custom view is handed over in every mode, so a false in that column means the mode
    // leaves it out, not that there was none.
    const struct {
        ProgressHud::Mode mode;
        bool wheel;
        bool custom;
    } cases[] = {
        {ProgressHud::Mode::Indeterminate, true, false},
        {ProgressHud::Mode::CustomView, false, true},
        {ProgressHud::Mode::Text, false, false},
    };
    for (const auto &c : cases) {
        auto *hud = new ProgressHud(view());
        auto *custom = new View(QRectF(0, 0, 30, 30));
        custom->setBackgroundColor(Qt::green);
        hud->setCustomView(custom);
        hud->setMode(c.mode);
        hud->setLabelText(QStringLiteral("正在加载"));
        EXPECT_FALSE(view_testing::isShown(hud)) << "hidden until shown";
        hud->show(false);
        EXPECT_EQ(!shownWheels().isEmpty(), c.wheel) << int(c.mode);
        EXPECT_EQ(view_testing::isShown(custom), c.custom) << int(c.mode);
        const QRectF label = view_testing::findLabel(QStringLiteral("正在加载"))->frame();
        if (c.custom)
            EXPECT_LE(custom->frame().bottom(), label.top());
        EXPECT_TRUE(hud->bezel()->bounds().contains(label)) << int(c.mode);
        EXPECT_EQ(hud->bezel()->center(), hud->bounds().center());
        // Removed before the next case, whose searches for a wheel and for the same label text
        // would otherwise find this HUD's.
        delete hud;
    }
}

TEST_F(ProgressHudTest, TheBoxKeepsItsLeastSizeAndGrowsWithTheText)
{
    ProgressHud *hud = ProgressHud::showAddedTo(view(), false);
    hud->setMinSize(QSizeF(120, 120));
    hud->setLabelText(QStringLiteral("连"));
    // Forces the layout now, so the box can be measured without waiting for the event loop.
    hud->layoutIfNeeded();
    EXPECT_EQ(hud->bezel()->size(), QSizeF(120, 120));

    hud->setLabelText(QStringLiteral("正在连接客服中，请稍候再试一次"));
    hud->layoutIfNeeded();
    EXPECT_GT(hud->bezel()->size().width(), 120);
    EXPECT_LE(hud->bezel()->size().width(), view()->bounds().width());
    EXPECT_EQ(hud->bezel()->center(), hud->bounds().center());
    view_testing::saveShot(QStringLiteral("views_progress_hud"));
}

TEST_F(ProgressHudTest, HideForViewHidesTheFrontMostShowingHudAndLetsItGo)
{
    QPointer<ProgressHud> first = ProgressHud::showAddedTo(view(), false);
    QPointer<ProgressHud> second = ProgressHud::showAddedTo(view(), false);
    EXPECT_EQ(ProgressHud::forView(view()), second);

    EXPECT_TRUE(ProgressHud::hideForView(view(), false));
    EXPECT_FALSE(second->isShowing());
    EXPECT_TRUE(first->isShowing());
    EXPECT_EQ(ProgressHud::forView(view()), first);
    EXPECT_TRUE(ProgressHud::hideForView(view(), false));
    // With both HUDs hidden there is no showing one left to act on, so the call reports false.
    EXPECT_FALSE(ProgressHud::hideForView(view(), false));
    ASSERT_TRUE(testing_support::waitUntil([&] { return first.isNull() && second.isNull(); }));
    // Shows that no hidden HUD is left behind catching touches.
    view_testing::tapAt(QPointF(30, 30));
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(ProgressHudTest, AHudMadeOnceIsShownAndHiddenAgainAndAShowDuringTheFadeOutWins)
{
    QPointer<ProgressHud> hud = new ProgressHud(view());
    for (int round = 0; round < 2; ++round) {
        hud->show(false);
        EXPECT_TRUE(view_testing::isShown(hud));
        EXPECT_FALSE(shownWheels().isEmpty());
        hud->hide(false);
        EXPECT_FALSE(view_testing::isShown(hud));
        EXPECT_TRUE(shownWheels().isEmpty()) << "the wheel stops with the HUD";
    }
    EXPECT_EQ(hud->superview(), view());

    ManualClock clock;
    Animation::setInstant(false);
    // From here a completed hide deletes the HUD, so the show that interrupts the fade-out must
    // also cancel the pending removal. Otherwise the pointer would be null after the clock moves
    // on by 600.
    hud->setRemovesFromSuperviewOnHide(true);
    hud->show(true);
    clock.advance(100);
    hud->hide(true);
    clock.advance(100);
    hud->show(true);
    clock.advance(600);
    ASSERT_FALSE(hud.isNull());
    EXPECT_TRUE(hud->isShowing());
    EXPECT_EQ(hud->alpha(), 1);
    EXPECT_FALSE(shownWheels().isEmpty());

    hud->hide(true);
    // alpha() gives the fade's end value at once, while the HUD itself lives on until the fade has
    // run.
    EXPECT_EQ(hud->alpha(), 0);
    clock.advance(600);
    ASSERT_TRUE(testing_support::waitUntil([&] { return hud.isNull(); })) << "let go once faded out";
}
