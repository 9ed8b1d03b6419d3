/*
 * Drives the pan-back navigation controller with simulated touches in a real window and checks
 * when a drag pops a screen, which hooks the screen gets and how the stack of screen shots follows
 * the stack of screens. Each case pushes screens, moves the manual clock past the controller's
 * delays, drags, and then reads the depth, the log or the shots. The window and AppState are
 * shared between cases, so the fixture installs a new root for each and clears the spinning flag
 * afterwards.
 */
#include "Common/AppState.h"
#include "Common/LCPanNavigationController.h"
#include "platform/core/ManualClock.h"
#include "platform/views/PanGesture.h"
#include "platform/views/ScrollView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/Common/PanBackWindow.h"
#include "tests/Common/RecordingScreen.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <optional>

namespace {

// A screen that may refuse the pan-back and notes the hooks it gets.
class HookedScreen : public RecordingScreen, public PanBackScreen {
public:
    // The hooks are logged as bare words, while RecordingScreen puts the screen's name first, so
    // the two kinds of entry can be told apart in one log.
    HookedScreen(QStringList *log, bool allows) : RecordingScreen(QStringLiteral("hooked"), log), m_allows(allows), m_log(log) {}
    bool enablePanBack(LCPanNavigationController *) override { return m_allows; }
    void startPanBack(LCPanNavigationController *) override { m_log->append(QStringLiteral("start")); }
    void finshPanBack(LCPanNavigationController *) override { m_log->append(QStringLiteral("finish")); }
    void resetPanBack(LCPanNavigationController *) override { m_log->append(QStringLiteral("reset")); }

private:
    bool m_allows;
    QStringList *m_log;
};

// A screen filled by a horizontal scroller scrolled to `offset`, or, with
// no offset, by a plain view with a drag of its own.
class DraggableScreen : public RecordingScreen {
public:
    DraggableScreen(QStringList *log, std::optional<qreal> offset)
        : RecordingScreen(QStringLiteral("draggable"), log), m_offset(offset)
    {
    }

    // Stays null until the view loads, and for good when the screen was made without an offset.
    ScrollView *scroller = nullptr;
    int drags = 0;  // state changes of the plain view's drag

protected:
    void viewDidLoad() override
    {
        RecordingScreen::viewDidLoad();
        const QRectF area(0, 100, 375, 400);
        if (m_offset) {
            scroller = new ScrollView(area);
            // Three times the visible width leaves room to scroll both ways from an offset of 200.
            scroller->setContentSize(QSizeF(375 * 3, 400));
            scroller->setContentOffset(QPointF(*m_offset, 0));
            view()->addSubview(scroller);
            return;
        }
        auto *plain = new View(area);
        plain->addGestureRecognizer(new PanGesture([this](GestureRecognizer &) { ++drags; }));
        view()->addSubview(plain);
    }

private:
    std::optional<qreal> m_offset;
};

// The controller's shot and hold-off delays run on `clock`; the touches carry times of their own.
class PanBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        navigation = common_testing::installPanBackRoot();
        // The simulated touches and the shots need a window that is really on screen.
        ASSERT_TRUE(testing_support::waitUntil([] { return Window::key()->windowHandle()->isExposed(); }));
    }
    void TearDown() override
    {
        // Cleared here too, since a case that fails early may leave it set and block pan-backs in
        // the next one.
        AppState::shared()->isAnima = false;
        // The screens log here: they go before the log does.
        QPointer<LCPanNavigationController> old = navigation;
        common_testing::installPanBackRoot();
        // The old controller may go only after queued work has run, and its screens write
        // "destroyed" to the log as they go.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !old; }));
    }

    // Pushes without animation and waits until a pan-back may start.
    void pushSettled(ViewController *screen)
    {
        navigation->pushViewController(screen, false);
        // 150 ms covers both the shot and the hold-off of a push without animation.
        clock.advance(150);
    }
    int depth() { return int(navigation->viewControllers().size()); }
    // Samples a point far from the edges, where the shot shows the screen's background colour. A
    // shot shows the screen that a push covered, so index 1 is the first screen above the root.
    QColor shotColor(int index) { return navigation->shotStack().at(index).content.pixelColor(187, 400); }

    // A touch along `points` (window coordinates), `stepMs` apart, released at the last.
    void touch(const QList<QPointF> &points, int stepMs = 15)
    {
        QWindow *window = Window::key()->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, points.first().toPoint());
        for (const QPointF &point : points.mid(1))
            QTest::mouseMove(window, point.toPoint(), stepMs);
        QTest::mouseRelease(window, Qt::LeftButton, {}, points.last().toPoint(), 1);
        // Lets the pop or the reset that follows the release finish before the caller looks at the
        // result.
        testing_support::waitForQueuedWork();
    }

    ManualClock clock;
    LCPanNavigationController *navigation = nullptr;
    QStringList log;
};

}  // namespace

TEST_F(PanBack, StartsOnlyNearTheLeftEdgeAndCloseToHorizontal)
{
    // All cases start from a depth of 2, so 1 afterwards means that the drag popped. The steep one
    // moves 60 points across but 120 down.
    const struct {
        QPointF from;
        QPointF to;
        bool pops;
        const char *what;
    } cases[] = {
        {{40, 300}, {200, 300}, true, "near the edge"},
        {{80, 300}, {160, 310}, true, "within 100 points"},
        {{150, 300}, {300, 300}, false, "too far from the edge"},
        {{40, 4}, {200, 4}, false, "too close to the top"},
        {{40, 300}, {100, 420}, false, "too steep"},
        {{90, 300}, {10, 300}, false, "to the left"},
    };
    for (const auto &c : cases) {
        pushSettled(new RecordingScreen(QStringLiteral("pushed"), &log));
        view_testing::drag(c.from, c.to, 0.15, 10);
        testing_support::waitForQueuedWork();
        EXPECT_EQ(depth(), c.pops ? 1 : 2) << c.what;
        // Removes the screen that a refused drag left behind, so the next case starts from the
        // root again.
        navigation->popToRootViewController(false);
        testing_support::waitForQueuedWork();
    }
}

TEST_F(PanBack, ReleaseDirectionDecidesThePop)
{
    auto *screen = new HookedScreen(&log, true);
    pushSettled(screen);
    // Far to the right, then back a little: undone.
    touch({{30, 300}, {60, 300}, {120, 300}, {250, 300}, {340, 300}, {330, 300}, {320, 300}, {310, 300},
           {300, 300}, {290, 300}, {280, 300}, {270, 300}});
    // The finger ends 240 points right of where it began, yet nothing pops: the last movement was
    // to the left, and that decides.
    ASSERT_EQ(depth(), 2);
    // The anchored pattern keeps only the bare hook words and drops the named lifecycle entries.
    EXPECT_EQ(log.filter(QRegularExpression("^(start|reset|finish)$")), (QStringList{"start", "reset"}));
    EXPECT_TRUE(screen->view()->transform().isIdentity());
    EXPECT_TRUE(view_testing::isShown(screen->view()));

    // A few points to the right: pops.
    log.clear();
    clock.advance(150);
    // Only 20 points in all, which shows that the direction counts and not the distance.
    touch({{30, 300}, {45, 300}, {50, 300}});
    EXPECT_EQ(depth(), 1);
    EXPECT_EQ(log.filter(QRegularExpression("^(start|reset|finish)$")), (QStringList{"start", "finish"}));

    // Set to pop to the root, a completed drag leaves only the tab root.
    pushSettled(new RecordingScreen(QStringLiteral("first"), &log));
    pushSettled(new RecordingScreen(QStringLiteral("second"), &log));
    navigation->setIsPopRoot(true);
    // Starts at depth 3, where an ordinary pan-back would leave 2.
    touch({{30, 300}, {80, 300}, {160, 300}});
    navigation->setIsPopRoot(false);
    EXPECT_EQ(depth(), 1);
    EXPECT_TRUE(navigation->shotStack().isEmpty());
}

TEST_F(PanBack, RefusedRightAfterAPushWhileTheScreenRefusesOrTheWheelSpins)
{
    {
        // An animated push holds pan-backs off for 0.8 s.
        navigation->pushViewController(new RecordingScreen(QStringLiteral("pushed"), &log, Qt::red), true);
        // The drag does not move the controller's clock, so this one still falls at 0 ms after the
        // push.
        view_testing::drag({40, 300}, {200, 300}, 0.1, 10);
        EXPECT_EQ(depth(), 2);
        clock.advance(400);
        // The shot is already taken halfway through the hold-off, which goes on after it.
        ASSERT_EQ(navigation->shotStack().size(), 1);
        EXPECT_FALSE(navigation->shotStack().first().content.isNull());
        // 400 + 399 = 799 ms, one short of the limit; the single step below reaches 800 and lets
        // the same drag pop.
        clock.advance(399);
        view_testing::drag({40, 300}, {200, 300}, 0.1, 10);
        EXPECT_EQ(depth(), 2);
        clock.advance(1);
        view_testing::drag({40, 300}, {200, 300}, 0.1, 10);
        EXPECT_EQ(depth(), 1);
    }

    pushSettled(new HookedScreen(&log, false));
    view_testing::drag({40, 300}, {200, 300}, 0.1, 10);
    EXPECT_EQ(depth(), 2);
    navigation->popToRootViewController(false);

    pushSettled(new RecordingScreen(QStringLiteral("pushed"), &log));
    // Stands for the spinning wheel: while it is set, a drag that would otherwise pop is refused.
    AppState::shared()->isAnima = true;
    view_testing::drag({40, 300}, {200, 300}, 0.1, 10);
    EXPECT_EQ(depth(), 2);
    AppState::shared()->isAnima = false;

    // A touch that rests before it moves is too late.
    touch({{40, 300}, {41, 300}, {120, 300}, {200, 300}}, 350);
    EXPECT_EQ(depth(), 2);
}

TEST_F(PanBack, ShotsStayInStepWithTheScreens)
{
    // Each screen has its own colour, so a shot tells which screen it was taken of.
    pushSettled(new RecordingScreen(QStringLiteral("a"), &log, Qt::red));
    pushSettled(new RecordingScreen(QStringLiteral("b"), &log, Qt::green));
    ASSERT_EQ(navigation->shotStack().size(), 2);
    EXPECT_EQ(shotColor(1), QColor(Qt::red));

    // A pop before the shot of the push it undoes.
    navigation->pushViewController(new RecordingScreen(QStringLiteral("c"), &log, Qt::blue), false);
    // No time has passed since the push, so its shot is still pending and has to be given up.
    navigation->popViewController(false);
    EXPECT_EQ(navigation->shotStack().size(), 2);
    clock.advance(150);
    // A late shot of the undone push would show up here as a third entry or in place of the red
    // one.
    ASSERT_EQ(navigation->shotStack().size(), 2);
    EXPECT_EQ(shotColor(1), QColor(Qt::red));

    // Popping to a screen keeps the shots of the screens below it.
    pushSettled(new RecordingScreen(QStringLiteral("d"), &log, Qt::yellow));
    // The screens are now root, a, b and d, so index 1 is a. Popping to it leaves two screens and
    // just the shot of the root.
    ViewController *a = navigation->viewControllers().at(1);
    navigation->popToViewController(a, false);
    ASSERT_EQ(navigation->shotStack().size(), 1);
    // The rule to keep: one shot for each screen except the top one.
    EXPECT_EQ(navigation->shotStack().size(), navigation->viewControllers().size() - 1);
    clock.advance(150);
    view_testing::drag({40, 300}, {200, 300}, 0.15, 10);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_TRUE(navigation->shotStack().isEmpty());
}

TEST_F(PanBack, ADragNearTheEdgeTakesOverFromOtherDragsExceptAScrollerAtItsLeftEdge)
{
    const struct {
        std::optional<qreal> offset;  // none: a plain view's drag
        qreal startX;
        bool pops;
        const char *what;
    } cases[] = {
        {200, 20, true, "scrolled away from its left edge, near the screen's edge"},
        {0, 20, false, "scroller at its left edge"},
        {200, 50, false, "began 30 points or more from the edge"},
        {std::nullopt, 20, true, "another drag, near the edge"},
        {std::nullopt, 50, false, "another drag, further in"},
    };
    for (const auto &c : cases) {
        auto *screen = new DraggableScreen(&log, c.offset);
        pushSettled(screen);
        // The drag runs at y = 300, inside the area from 100 to 500 that the scroller or the plain
        // view covers, so both recognizers see it.
        view_testing::drag({c.startX, 300}, {c.startX + 180, 300}, 0.15, 10);
        EXPECT_EQ(depth(), c.pops ? 1 : 2) << c.what;
        // Dragging to the right lowers the offset. The screen is read only in cases that do not
        // pop, since a pop may already have destroyed it.
        if (!c.pops && c.offset && *c.offset > 0)
            EXPECT_LT(screen->scroller->contentOffset().x(), *c.offset) << c.what << ": the scroller scrolled";
        if (!c.pops && !c.offset)
            EXPECT_GT(screen->drags, 0) << c.what << ": the view's own drag ran";
        navigation->popToRootViewController(false);
        testing_support::waitForQueuedWork();
    }
}
