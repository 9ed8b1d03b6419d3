/*
 * Checks the shared parts under the service screens: the pull-to-refresh header with its
 * stretching drop, the table's place below the navigation view, the button with its own image and
 * title rectangles, and the tap that ends editing. The header tests feed it scroll offsets
 * directly or drag the table, then advance a manual clock to step through the shrinking drop, the
 * spinner and the end of the refresh. Refresh requests are counted by a small table screen that
 * the fixture pushes. The drop's geometry and the button are tested without any screen.
 */
#include "customer_service/CustomButton.h"
#include "customer_service/HDRefreshTableViewController.h"
#include "customer_service/HDViewController.h"
#include "customer_service/SCFreshView.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/Images.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextField.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

namespace {

// A table screen that counts the header's refresh requests.
class CountingTableScreen : public HDRefreshTableViewController {
public:
    void tableViewDidTriggerHeaderRefresh() override { ++refreshes; }
    int refreshes = 0;
};

class ServiceBasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        navigation = view_testing::showNavigationRoot();
        navigation->pushViewController(screen = new CountingTableScreen, false);
        screen->view();
        screen->setShowRefreshHeader(true);
    }
    // Both switches are static and would carry over into the next test.
    void TearDown() override
    {
        Animation::setInstant(false);
        Screen::setTall(false);
    }

    SCFreshView *header() const { return screen->heard(); }

    // As a member it is constructed before SetUp() runs, so it is there when the screen and its
    // header are made.
    ManualClock clock;
    NavigationController *navigation = nullptr;
    CountingTableScreen *screen = nullptr;
};

// Exposes where a button draws its image and title.
class PlacedButton : public CustomButton {
public:
    using CustomButton::CustomButton;
    QRectF title() const { return placeTitle(bounds()); }
    QRectF picture() const { return placeImage(bounds()); }
};
// Gives the plain button's placement as the reference that the custom button is compared with.
class StandardButton : public Button {
public:
    using Button::Button;
    QRectF title() const { return placeTitle(bounds()); }
    QRectF picture() const { return placeImage(bounds()); }
};

}  // namespace

// Stretch 0 up to 40 points of pull, 50 at 90; past 90 one refresh, and none while it runs.
TEST_F(ServiceBasesTest, APullBeyondNinetyPointsStartsOneRefresh)
{
    struct Case {
        qreal offset;
        qreal csHeight;
        int refreshes;
    };
    // One header goes through the rows in order, so the later ones depend on the earlier. The
    // stretch is the pull less 40, held between 0 and 50: 75.5 gives 35.5 and 91 gives 50. The
    // pull of 91 makes the request; 150 and 95 come while it runs and add none.
    const QList<Case> cases = {{0, 0, 0},      {-20, 0, 0},     {-40, 0, 0},  {-41, 1, 0},
                               {-75.5, 35.5, 0}, {-90, 50, 0}, {-91, 50, 1}, {-150, 50, 1}, {-95, 50, 1}};
    for (const Case &c : cases) {
        header()->observeValueForKeyPath(c.offset);
        EXPECT_DOUBLE_EQ(header()->CSHeight(), c.csHeight) << c.offset;
        EXPECT_EQ(screen->refreshes, c.refreshes) << c.offset;
    }
    // The clock has not moved since the pull, so the drop is still shrinking and the spinning
    // phase has not begun.
    EXPECT_TRUE(header()->animating());
    EXPECT_FALSE(header()->isfreshing());
}

TEST_F(ServiceBasesTest, TheDropShrinksInTenTicksThenSpinsAndEndsTwoSecondsAfterThePull)
{
    // Exactly 90 stretches the drop fully to 50 without a request; one point more makes it.
    header()->observeValueForKeyPath(-90);
    header()->observeValueForKeyPath(-91);
    ASSERT_EQ(screen->refreshes, 1);
    ASSERT_NE(header()->act(), nullptr);
    EXPECT_FALSE(header()->act()->isAnimating());
    // Ticks are 20 ms apart and take 5 points off: after nine of them 50 - 45 = 5 is left. The
    // tenth, at 200 ms, brings the drop to 0 and starts the spinner.
    clock.advance(180);
    EXPECT_DOUBLE_EQ(header()->CSHeight(), 5);
    EXPECT_TRUE(header()->animating());
    clock.advance(20);
    EXPECT_FALSE(header()->animating());
    EXPECT_TRUE(header()->isfreshing());
    EXPECT_TRUE(header()->act()->isAnimating());
    // Let go while it runs: a 40-point band stays at the top.
    header()->observeValueForKeyPath(-60);
    EXPECT_EQ(screen->tableView()->contentInset().top(), 40);
    EXPECT_EQ(screen->refreshes, 1);
    // 200 + 1799 = 1999 ms since the pull, one short of the end. The two seconds therefore run
    // from the pull and not from the start of the spinner.
    clock.advance(1799);
    EXPECT_TRUE(header()->isfreshing());
    clock.advance(1);
    EXPECT_FALSE(header()->isfreshing());
    EXPECT_EQ(header()->act(), nullptr);
    EXPECT_EQ(screen->tableView()->contentInset().top(), 0);
    // The next pull makes a new spinner and a new request.
    header()->observeValueForKeyPath(-120);
    EXPECT_EQ(screen->refreshes, 2);
    EXPECT_NE(header()->act(), nullptr);
}

TEST_F(ServiceBasesTest, AFingerPullRefreshesOnceAndTheScreenShowsTheDropMidPull)
{
    const QPointF top = screen->tableView()->convertPoint(QPointF(180, 20), nullptr);
    // A short drag of 60 points stays under the threshold and asks for nothing; the long one
    // passes it and asks once, although it reports many offsets beyond it.
    view_testing::drag(top, top + QPointF(0, 60), 0.2, 6);
    EXPECT_EQ(screen->refreshes, 0);
    view_testing::drag(top, top + QPointF(0, 400), 0.3, 12);
    EXPECT_EQ(screen->refreshes, 1);
    clock.advance(2000);
    EXPECT_FALSE(header()->isfreshing());
    // Mid-pull, as the member sees it.
    header()->observeValueForKeyPath(-75);
    // The offset was fed in by hand and the table has not scrolled, so the header is given the
    // height that such a pull would uncover.
    header()->setFrame(QRectF(0, 0, screen->tableView()->bounds().width(), 75));
    view_testing::saveShot(QStringLiteral("service-drop-mid-pull"));
}

// The 40-point band comes and goes with the content moving over 0.25 s.
TEST_F(ServiceBasesTest, TheBandAtTheTopComesAndGoesInAQuarterSecond)
{
    ScrollView *table = screen->tableView();
    const QPointF top = table->convertPoint(QPointF(180, 20), nullptr);
    view_testing::drag(top, top + QPointF(0, 400), 0.3, 12);
    ASSERT_EQ(screen->refreshes, 1);
    clock.advance(300);  // the spring-back's first frame hands over to the quarter second
    EXPECT_EQ(table->contentInset().top(), 40);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), -40) << "the band rests in view";

    clock.advance(2000 - 300);  // the refresh ends two seconds after the pull
    ASSERT_FALSE(header()->isfreshing());
    // The refresh has just ended and the content has not moved yet; the way back takes the next
    // 250 ms.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), -40);
    clock.advance(125);
    EXPECT_EQ(table->contentInset().top(), 0);
    // Read at half time, 125 of 250 ms. Only strict bounds are checked, so the test does not
    // depend on the easing curve.
    const qreal midway = table->contentOffset().y();
    EXPECT_LT(midway, 0) << "still moving up";
    EXPECT_GT(midway, -40);
    clock.advance(125);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 0);
}

// The upper radius is 15 less a tenth of the stretch, the lower one 15 less a fifth. A stretch of
// 10 gives 14 and 13, and a side of (100 + 169 - 196) / 2 = 36.5. A stretch of 1 would give a
// negative side and is held at 0. A negative stretch enlarges the radii but reports 0 as its
// stretch.
TEST(SCFreshViewDrop, RadiiAndWaistFollowTheStretch)
{
    struct Case {
        qreal csHeight;
        qreal upper;
        qreal lower;
        qreal stretch;
        qreal side;
    };
    // side = (d² + r2² − r1²) / (2 (r1 − r2)), never below 0; 0 when r1 − r2 is not positive.
    const QList<Case> cases = {{0, 15, 15, 0, 0},         {10, 14, 13, 10, 36.5},  {25, 12.5, 10, 25, 113.75},
                               {50, 10, 5, 50, 242.5},    {-10, 16, 17, 0, 0},     {1, 14.9, 14.8, 1, 0}};
    for (const Case &c : cases) {
        const SCFreshView::Drop drop = SCFreshView::dropFor(c.csHeight);
        EXPECT_NEAR(drop.upperRadius, c.upper, 1e-9) << c.csHeight;
        EXPECT_NEAR(drop.lowerRadius, c.lower, 1e-9) << c.csHeight;
        EXPECT_NEAR(drop.stretch, c.stretch, 1e-9) << c.csHeight;
        EXPECT_NEAR(drop.sideRadius, c.side, 1e-6) << c.csHeight;
    }
}

TEST_F(ServiceBasesTest, TheTableStartsBelowTheNavigationViewOnEachScreen)
{
    EXPECT_EQ(screen->tableView()->frame().top(), 64);
    // Set before the second screen is built; the first one was laid out for the normal height.
    // TearDown() sets it back.
    Screen::setTall(true);
    auto *tall = new CountingTableScreen;
    navigation->pushViewController(tall, false);
    EXPECT_EQ(tall->tableView()->frame().top(), 88);
}

TEST(CustomButton, PlacesImageAndTitleInTheirRectanglesOrAsAStandardButton)
{
    const QImage shape = Images::named(QStringLiteral("Shape"));
    PlacedButton placed(QRectF(0, 0, 60, 29));
    StandardButton standard(QRectF(0, 0, 60, 29));
    for (Button *button : {static_cast<Button *>(&placed), static_cast<Button *>(&standard)}) {
        button->setImage(shape);
        button->setTitle(QStringLiteral("返回"));
    }
    // As long as no rectangle is set, the custom button must place both parts exactly as the plain
    // one does.
    EXPECT_EQ(placed.title(), standard.title());
    EXPECT_EQ(placed.picture(), standard.picture());
    placed.setImageRect(QRectF(10, 6.5, 16, 16));
    // This rectangle ends at x = 88, beyond the 60 points of the button, and is expected back as
    // given rather than clipped.
    placed.setTitleRect(QRectF(28, 0, 60, 29));
    EXPECT_EQ(placed.picture(), QRectF(10, 6.5, 16, 16));
    EXPECT_EQ(placed.title(), QRectF(28, 0, 60, 29));
    placed.setTitleRect(QRectF(28, 0, 0, 29));
    EXPECT_EQ(placed.title(), standard.title()) << "an empty rectangle counts as unset";
}

TEST(HDViewController, ABackgroundTapEndsEditing)
{
    Animation::setInstant(true);
    NavigationController *navigation = view_testing::showNavigationRoot();
    auto *screen = new HDViewController;
    navigation->pushViewController(screen, false);
    auto *field = new TextField;
    field->setFrame(QRectF(20, 120, 200, 30));
    screen->view()->addSubview(field);
    EXPECT_TRUE(screen->endEditingWhenTap());
    ASSERT_TRUE(view_testing::typeInto(field, QStringLiteral("a")));
    // The field ends at y = 150, so a tap at y = 400 lands on the background.
    view_testing::tapAt(screen->view()->convertPoint(QPointF(180, 400), nullptr));
    EXPECT_FALSE(field->isFirstResponder());
    screen->setEndEditingWhenTap(false);
    // Switching the behaviour off takes the recognizer away altogether; callers must expect null
    // from then on.
    EXPECT_EQ(screen->tapRecognizer(), nullptr);
    Animation::setInstant(false);
}
