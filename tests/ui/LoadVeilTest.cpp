/*
 * Shows and dismisses the loading overlay and checks what it covers, how its fades end and what it
 * plays. The shared LoadVeil lives on between tests, so the fixture sets its picture before each
 * one and hides it afterwards. Tests of timing turn instant animation off and move a ManualClock
 * by hand; the others see the end state at once. Taps are counted on a screen under the overlay,
 * which tells whether touches get through. The progress HUD, raised by LoadVeil's static methods,
 * is checked apart from the overlay.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/GifView.h"
#include "platform/views/Label.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

#include <QAccessibleInterface>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// GoogleTest makes a new fixture for each test, so screenTaps starts at 0 every time, while veil()
// is the same object throughout.
class LoadVeilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        screen = view_testing::showTapCountingScreen(screenTaps);
        veil()->setGifWithImageName(QStringLiteral("load.gif"));
    }
    void TearDown() override
    {
        // Set again first, because a test may have turned it off and its ManualClock is gone by
        // now; the dismiss then ends at once.
        Animation::setInstant(true);
        veil()->dismiss();
        // Null as long as no dimming layer has been made; one that was made is kept by the veil
        // and must not stay in the window for the next test.
        if (View *overlay = veil()->overlayView())
            overlay->removeFromSuperview();
    }

    static LoadVeil *veil() { return LoadVeil::instance(); }
    // The last subview is the one drawn on top.
    static bool isFront(View *view) { return Window::key()->subviews().last() == view; }
    static int indexInWindow(View *view) { return int(Window::key()->subviews().indexOf(view)); }

    ViewController *screen = nullptr;
    int screenTaps = 0;
};

}  // namespace

TEST_F(LoadVeilTest, ShowCoversTheWindowWithThePlayingGifAndDismissHidesIt)
{
    veil()->dismiss();
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 0);

    // Added after the veil's last use, so it lies on top until show() brings the veil to the
    // front.
    auto *later = new View(QRectF(0, 0, 10, 10));
    Window::key()->addSubview(later);
    veil()->show();
    EXPECT_TRUE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 1);
    EXPECT_TRUE(isFront(veil()));
    EXPECT_EQ(veil()->frame(), Window::key()->bounds());
    // Centred in a window of 375 by 667, which puts the corner at 123.5, 307.5.
    EXPECT_EQ(veil()->imageView()->frame(), QRectF((375 - 128) / 2.0, (667 - 52) / 2.0, 128, 52));
    EXPECT_TRUE(veil()->imageView()->isValid());
    EXPECT_TRUE(veil()->imageView()->isAnimating());

    veil()->dismiss();
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 0);
    EXPECT_FALSE(veil()->imageView()->isAnimating());
    // Dismissing hides the veil by its alpha but leaves it in the window.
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
    ManualClock clock;
    Animation::setInstant(false);
    veil()->show();
    clock.advance(350);
    // The pixel at 5, 5 is clear of the centred picture and shows only the screen darkened by the
    // veil. A higher red value means a lighter screen, hence a fainter veil.
    const int fullyShownGrey = Window::key()->grab().toImage().pixelColor(5, 5).red();
    veil()->show();
    clock.advance(200);
    EXPECT_GT(Window::key()->grab().toImage().pixelColor(5, 5).red(), fullyShownGrey + 50) << "fading out";
    EXPECT_TRUE(veil()->shown());
    clock.advance(300);  // the fade-in
    ASSERT_EQ(veil()->alpha(), 1);
    // Time for a leftover end of the first fades to hide the veil again, if one were still
    // pending.
    clock.advance(700);
    EXPECT_TRUE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 1);
    EXPECT_TRUE(veil()->imageView()->isAnimating());
}

// Whatever the overlay is doing, the last call decides how it ends, also
// once every earlier fade has run out.
TEST_F(LoadVeilTest, TheLastCallDecidesHowTheOverlayEnds)
{
    // Steps of 100 ms are shorter than a fade, so each call lands while an earlier one is still at
    // work. The 1200 ms at the end of each half outlast whatever is left. The first half ends with
    // show, the second with dismiss.
    ManualClock clock;
    Animation::setInstant(false);
    veil()->show();
    clock.advance(100);
    veil()->dismiss();  // during the fade-in
    clock.advance(100);
    veil()->show();  // during the fade-out
    clock.advance(100);
    veil()->dismiss();  // during the second fade-out, before the fade-in
    clock.advance(100);
    veil()->show();
    clock.advance(1200);
    EXPECT_TRUE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 1);

    veil()->dismiss();
    clock.advance(100);
    veil()->show();
    clock.advance(100);
    veil()->dismiss();
    clock.advance(1200);
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 0);
    // An alpha of 0 alone would not prove that the veil has stopped taking touches; the tap does.
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(LoadVeilTest, AnOwnOverlayIsIndependentOfTheSharedOne)
{
    LoadVeil own;
    own.setGifWithImageName(QStringLiteral("load.gif"));
    own.show();
    // The shared veil goes through a full show and dismiss while `own` stays up; after that the
    // roles are swapped.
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
    // The darkness is in the background colour, not in the view's alpha, so it does not depend on
    // a picture. The tolerance allows for the rounding in QColor, which stores its components as
    // integers.
    EXPECT_NEAR(own.backgroundColor().alphaF(), 0.7, 0.001);
    view_testing::tapAt(QPointF(100, 100));
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(LoadVeilTest, TheDimmingLayerLiesUnderTheOverlayUntilDismissed)
{
    veil()->showWithOverlay();
    View *overlay = veil()->overlayView();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->superview(), Window::key());
    // Neighbouring indexes: nothing lies between the layer and the veil.
    EXPECT_EQ(indexInWindow(overlay) + 1, indexInWindow(veil()));
    EXPECT_TRUE(isFront(veil()));
    EXPECT_EQ(overlay->frame(), Window::key()->frame());
    EXPECT_EQ(overlay->backgroundColor(), QColor(Qt::black));
    // Unlike the veil, the layer is opaque black and gets its dimming from the view's alpha.
    EXPECT_NEAR(overlay->alpha(), 0.3, 0.001);
    EXPECT_TRUE(veil()->shown());
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("loading_overlay_dimmed")).isEmpty());

    veil()->dismiss();
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->overlayView(), overlay) << "kept for the next time";

    veil()->showWithOverlay();
    // The layer is made once and put back, so the pointer from the first round still holds.
    EXPECT_EQ(veil()->overlayView(), overlay);
    EXPECT_EQ(overlay->superview(), Window::key());
    // A plain show goes through a dismiss, which takes the layer off.
    veil()->show();
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_TRUE(veil()->shown());

    // Both calls still give the layer after it has left the window.
    EXPECT_EQ(veil()->removeoverlayView(), overlay);
    EXPECT_EQ(veil()->overlay(), overlay);
}

TEST_F(LoadVeilTest, DismissWithABlockRunsItAfterTheFadeOutOrAtOnceWhenHidden)
{
    ManualClock clock;
    int runs = 0;
    // The fixture has left the veil hidden, so there is no fade-out to wait for.
    veil()->dismiss([&] { ++runs; });
    EXPECT_EQ(runs, 1) << "hidden: at once";

    Animation::setInstant(false);
    veil()->showWithOverlay();
    clock.advance(300);  // the fade-in
    ASSERT_EQ(veil()->alpha(), 1);
    // Starts as true so that only the block itself can make it false. The state is taken inside
    // the block, as a look afterwards could not tell which came first.
    bool shownInBlock = true;
    View *overlayInBlock = nullptr;
    veil()->dismiss([&] {
        ++runs;
        shownInBlock = veil()->shown();
        overlayInBlock = veil()->overlayView()->superview();
    });
    clock.advance(150);
    EXPECT_EQ(runs, 1) << "not before the fade-out has ended";
    // Halfway through the fade-out the dimming layer is still in place; it goes when the fade
    // ends, before the block runs.
    EXPECT_EQ(veil()->overlayView()->superview(), Window::key());
    clock.advance(150);
    ASSERT_EQ(runs, 2);
    EXPECT_FALSE(shownInBlock);
    EXPECT_EQ(overlayInBlock, nullptr);

    veil()->show();
    clock.advance(300);  // the fade-in
    ASSERT_EQ(veil()->alpha(), 1);
    bool fadedBlockRan = false;
    // Called directly, the fade-out leaves the same state as dismiss: not shown, alpha 0.
    veil()->fadeOutComplate([&] { fadedBlockRan = true; });
    clock.advance(300);
    ASSERT_TRUE(fadedBlockRan);
    EXPECT_FALSE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 0);
}

// A later show takes over the fade-out of an earlier dismiss: the earlier
// caller's block still runs, once, and the show decides how the overlay ends.
TEST_F(LoadVeilTest, ABlockRunsOnceEvenWhenALaterShowTakesOverItsFadeOut)
{
    ManualClock clock;
    Animation::setInstant(false);
    veil()->show();
    clock.advance(300);  // the fade-in
    ASSERT_EQ(veil()->alpha(), 1);
    int runs = 0;
    // A count, not a flag: 0 would mean a lost block, 2 one that both the dismiss and the later
    // show had run.
    veil()->dismiss([&] { ++runs; });
    clock.advance(100);
    veil()->show();
    clock.advance(1200);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(veil()->shown());
    EXPECT_EQ(veil()->alpha(), 1);
}

TEST_F(LoadVeilTest, AGifFromAFileAddressPlaysAndAMissingFileShowsNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("copy.gif"));
    // Copied out of the Qt resources, so that the picture is read from a real file through its
    // address.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/images/load.gif"), path));

    LoadVeil own;
    own.setGifWithURL(QUrl::fromLocalFile(path));
    EXPECT_TRUE(own.imageView()->isValid());
    EXPECT_GT(own.imageView()->frameCount(), 1);
    own.show();
    EXPECT_TRUE(own.imageView()->isAnimating());

    // Changed while the veil is up: the old picture must go instead of playing on, and the veil
    // must stay.
    own.setGifWithURL(QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.gif"))));
    EXPECT_FALSE(own.imageView()->isValid());
    EXPECT_FALSE(own.imageView()->isAnimating());
    EXPECT_TRUE(own.shown());
}

TEST_F(LoadVeilTest, ImagesPlayAsAFrameAnimationOfAThirdOfASecondFromTheNextFadeIn)
{
    QList<QImage> frames;
    for (const QColor &color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        // The same size as the picture's place in the veil, and opaque, so a pixel in the middle
        // has exactly the frame's colour.
        QImage frame(128, 52, QImage::Format_ARGB32);
        frame.fill(color);
        frames.append(frame);
    }
    ManualClock clock;
    LoadVeil own;
    own.setGifWithImages(frames);
    EXPECT_EQ(own.imageView()->frameCount(), 3);
    // Setting the images does not start them: after 150 ms, more than one frame's time, frame 0
    // still stands.
    clock.advance(150);
    EXPECT_FALSE(own.imageView()->isAnimating());
    EXPECT_EQ(own.imageView()->currentFrame(), 0);

    // Counting starts here. Frames change at 100, 200 and 300 ms, so 199 ms still gives frame 1,
    // 200 ms frame 2, and 300 ms is back at frame 0.
    own.show();
    clock.advance(199);
    EXPECT_EQ(own.imageView()->currentFrame(), 1) << "a tenth of a second for each frame";
    clock.advance(1);
    EXPECT_EQ(own.imageView()->currentFrame(), 2);
    // Near the middle of the 375 by 667 window, inside the picture; the third image is blue.
    EXPECT_EQ(Window::key()->grab().toImage().pixelColor(187, 333), QColor(Qt::blue));
    clock.advance(99);
    EXPECT_EQ(own.imageView()->currentFrame(), 2);
    clock.advance(1);
    EXPECT_EQ(own.imageView()->currentFrame(), 0) << "one cycle";

    own.dismiss();
    EXPECT_FALSE(own.imageView()->isAnimating());
}

TEST_F(LoadVeilTest, TheProgressHudShowsTheTextAndTheAnimatedPictureAndLetsTouchesThrough)
{
    View *view = screen->view();
    LoadVeil::setGifWithProgress(QStringLiteral("正在加载"), view);
    ProgressHud *hud = ProgressHud::forView(view);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->frame(), view->bounds());
    EXPECT_EQ(hud->mode(), ProgressHud::Mode::CustomView);
    EXPECT_EQ(hud->labelText(), QStringLiteral("正在加载"));
    EXPECT_NE(view_testing::findLabel(QStringLiteral("正在加载")), nullptr);
    auto *pika = qobject_cast<GifView *>(hud->customView());
    ASSERT_NE(pika, nullptr);
    EXPECT_TRUE(pika->isValid());
    EXPECT_TRUE(pika->isAnimating());
    EXPECT_TRUE(view_testing::isShown(pika));
    EXPECT_EQ(hud->backgroundColor().alpha(), 0) << "the screen is not dimmed";
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("progress_hud_pika")).isEmpty());

    view_testing::tapAt(QPointF(100, 100));
    // The second tap lands on the bezel itself, which must let it through just as the empty area
    // around it does.
    view_testing::tapAt(hud->bezel()->convertPoint(hud->bezel()->bounds().center(), nullptr));
    EXPECT_EQ(screenTaps, 2);

    // forView() gives null right after the hide, but the object is destroyed later; the QPointer
    // shows when.
    QPointer<ProgressHud> gone(hud);
    LoadVeil::hideHUDForView(view);
    EXPECT_EQ(ProgressHud::forView(view), nullptr);
    ASSERT_TRUE(testing_support::waitUntil([&] { return gone.isNull(); }));
    LoadVeil::hideHUDForView(view);  // nothing left to hide
    EXPECT_EQ(screenTaps, 2);
}

// While shown the overlay says it is busy, and the screen under it is not
// offered to a screen reader; dismissed, the screen is again.
TEST_F(LoadVeilTest, WhileShownItSaysItIsBusyAndTheScreenUnderItIsNotOffered)
{
    // Judged by the state that Qt reports to assistive tools: an element marked invisible or
    // offscreen does not count as offered.
    const auto offered = [](View *view) {
        const QAccessible::State state = QAccessible::queryAccessibleInterface(view)->state();
        return !state.invisible && !state.offscreen;
    };
    veil()->show();
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(veil())->state().busy);
    EXPECT_TRUE(offered(veil()));
    EXPECT_FALSE(offered(screen->view()));
    veil()->dismiss();
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(veil())->state().busy);
    EXPECT_TRUE(offered(screen->view()));
}
