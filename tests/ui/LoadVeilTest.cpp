#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/GifView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

namespace {

class LoadVeilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        auto *screen = new ViewController;
        screen->view()->setBackgroundColor(Qt::white);
        auto *button = new Button(QRectF(0, 0, 375, 667));
        button->setAction([this] { ++screenTaps; });
        screen->view()->addSubview(button);
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        veil()->setGifWithImageName(QStringLiteral("load.gif"));
    }
    void TearDown() override
    {
        Animation::setInstant(true);
        veil()->dismiss();
    }

    static LoadVeil *veil() { return LoadVeil::instance(); }
    static bool isFront(View *view) { return Window::key()->subviews().last() == view; }

    int screenTaps = 0;
};

}  // namespace

TEST_F(LoadVeilTest, ShowCoversTheWindowWithThePlayingGifAndDismissHidesIt)
{
    veil()->dismiss();
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 0);

    auto *later = new View(QRectF(0, 0, 10, 10));
    Window::key()->addSubview(later);
    veil()->show();
    EXPECT_TRUE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 1);
    EXPECT_TRUE(isFront(veil()));
    EXPECT_EQ(veil()->frame(), Window::key()->bounds());
    EXPECT_EQ(veil()->imageView()->frame(), QRectF((375 - 128) / 2.0, (667 - 52) / 2.0, 128, 52));
    EXPECT_TRUE(veil()->imageView()->isValid());
    EXPECT_TRUE(veil()->imageView()->isAnimating());

    veil()->dismiss();
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 0);
    EXPECT_FALSE(veil()->imageView()->isAnimating());
    EXPECT_EQ(veil()->superview(), Window::key());
    delete later;
}

TEST_F(LoadVeilTest, TouchesReachNothingWhileShownAndTheScreenAfterDismiss)
{
    veil()->show();
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(screenTaps, 0);
    veil()->dismiss();
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(LoadVeilTest, ShowWhileShownFadesOutFullyThenInAgain)
{
    Animation::setInstant(false);
    veil()->show();
    testing_support::spin(350);
    const int fullyShownGrey = Window::key()->grab().toImage().pixelColor(5, 5).red();
    veil()->show();
    testing_support::spin(200);
    EXPECT_GT(Window::key()->grab().toImage().pixelColor(5, 5).red(), fullyShownGrey + 50) << "fading out";
    EXPECT_TRUE(veil()->shown());
    ASSERT_TRUE(testing_support::waitUntil([] { return veil()->alpha() == 1; }));
    testing_support::spin(700);
    EXPECT_TRUE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 1);
    EXPECT_TRUE(veil()->imageView()->isAnimating());
}

// Whatever the overlay is doing, the last call decides how it ends, also
// once every earlier fade has run out.
TEST_F(LoadVeilTest, TheLastCallDecidesHowTheOverlayEnds)
{
    Animation::setInstant(false);
    veil()->show();
    testing_support::spin(100);
    veil()->dismiss();  // during the fade-in
    testing_support::spin(100);
    veil()->show();  // during the fade-out
    testing_support::spin(100);
    veil()->dismiss();  // during the second fade-out, before the fade-in
    testing_support::spin(100);
    veil()->show();
    testing_support::spin(1200);
    EXPECT_TRUE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 1);

    veil()->dismiss();
    testing_support::spin(100);
    veil()->show();
    testing_support::spin(100);
    veil()->dismiss();
    testing_support::spin(1200);
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 0);
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(LoadVeilTest, AnOwnOverlayIsIndependentOfTheSharedOne)
{
    LoadVeil own;
    own.setGifWithImageName(QStringLiteral("load.gif"));
    own.show();
    veil()->show();
    veil()->dismiss();
    EXPECT_TRUE(own.shown());
    EXPECT_EQ(own.alpha(), 1);
    veil()->show();
    own.dismiss();
    EXPECT_TRUE(veil()->shown());
    EXPECT_FALSE(own.shown());
}

TEST_F(LoadVeilTest, AMissingGifLeavesTheImageEmptyButStillDarkens)
{
    LoadVeil own;
    own.setGifWithImageName(QStringLiteral("no_such_picture.gif"));
    own.show();
    EXPECT_FALSE(own.imageView()->isValid());
    EXPECT_TRUE(own.shown());
    EXPECT_NEAR(own.backgroundColor().alphaF(), 0.7, 0.001);
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(LoadVeilTest, SavesAPictureOfTheOverlay)
{
    veil()->show();
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("loading_overlay")).isEmpty());
}
