/*
 * Drives a navigation controller, modal screens and tabs in a real window and checks which screens
 * appear, disappear and die, and in what order. Each JournalScreen writes its events into one
 * shared list; take() finishes the running transitions, then returns that list as one line and
 * empties it, so a check sees only what happened since the last. The parameterised tests run both
 * with instant changes and with real animations on a clock that moves only when told to, and
 * expect the same journal from both. Dragging back from the edge is tested on its own, outside the
 * fixture.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/PanGesture.h"
#include "platform/views/TabBarController.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"


#include <gtest/gtest.h>

#include <QPointer>

namespace {

// Writes what happens to it into a shared journal, as "name:event".
class JournalScreen : public ViewController {
public:
    JournalScreen(QString name, QStringList &journal) : m_name(std::move(name)), m_journal(journal) {}
    ~JournalScreen() override { m_journal.append(m_name + QStringLiteral(":destroyed")); }

protected:
    void viewDidLoad() override { log("load"); }
    void viewWillAppear(bool) override { log("willAppear"); }
    void viewDidAppear(bool) override { log("didAppear"); }
    void viewWillDisappear(bool) override { log("willDisappear"); }
    void viewDidDisappear(bool) override { log("didDisappear"); }

private:
    void log(const char *event) { m_journal.append(m_name + QLatin1Char(':') + QLatin1String(event)); }
    QString m_name;
    QStringList &m_journal;
};

// The parameter is true for real animations. Members are destroyed in reverse order, so the window
// goes before the clock and the journal, which its screens may still use.
class NavigationTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Instant mode, or real animations on the held clock.
        Animation::setInstant(!GetParam());
        window.makeKeyAndVisible();
        navigation = new NavigationController(new JournalScreen(QStringLiteral("root"), journal));
        window.setRootViewController(navigation);
    }
    void TearDown() override
    {
        // Screens waiting for deletion go now, while the journal and the window still exist. The
        // instant setting is shared by all tests in the process, so it is put back as well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Animation::setInstant(false);
    }

    JournalScreen *screen(const char *name) { return new JournalScreen(QLatin1String(name), journal); }
    // Moves the clock past any transition and lets the screens it ended go.
    void settle()
    {
        // The first round lets queued work start its animations before the clock jumps, the second
        // handles what their end has queued. Deletions are then sent by type, because
        // processEvents() can leave deleteLater() requests waiting when no event loop is running.
        QCoreApplication::processEvents();
        clock.advance(1000);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The journal so far, emptied, once transitions and deletions are done.
    QString take()
    {
        settle();
        EXPECT_FALSE(navigation->isTransitioning());
        const QString events = journal.join(QLatin1Char(' '));
        journal.clear();
        return events;
    }

    QStringList journal;  // outlives the screens, which write to it when destroyed
    ManualClock clock;
    Window window;
    NavigationController *navigation = nullptr;
};

QString events(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *e : list)
        result.append(QLatin1String(e));
    return result.join(QLatin1Char(' '));
}

}  // namespace

TEST_P(NavigationTest, PushAndPopSendAppearanceCallsInOrderAndDestroyPoppedScreens)
{
    EXPECT_EQ(take(), events({"root:load", "root:willAppear", "root:didAppear"}));

    QPointer<ViewController> a = screen("a");
    navigation->pushViewController(a, true);
    // The new screen loads before the old one is told anything. Both "will" calls come before both
    // "did" calls, and in each pair the screen that leaves goes first.
    EXPECT_EQ(take(), events({"a:load", "root:willDisappear", "a:willAppear", "root:didDisappear", "a:didAppear"}));
    EXPECT_EQ(a->navigationController(), navigation);

    QPointer<ViewController> b = screen("b");
    navigation->pushViewController(b, true);
    take();
    ASSERT_EQ(navigation->popViewController(true), b.data());
    // The stack is already shorter here, before the transition has been given time to run; the
    // popped screen itself lives until take() lets it go.
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController *>{navigation->viewControllers().first(), a}));
    EXPECT_EQ(take(), events({"b:willDisappear", "a:willAppear", "b:didDisappear", "a:didAppear", "b:destroyed"}));
    EXPECT_TRUE(b.isNull());

    // Screens that never showed during popToRoot get no appearance calls.
    QPointer<ViewController> c = screen("c");
    QPointer<ViewController> d = screen("d");
    navigation->pushViewController(c, false);
    navigation->pushViewController(d, false);
    take();
    // Counts a, c and d. Only d was on screen, so a and c go straight to being destroyed.
    EXPECT_EQ(navigation->popToRootViewController(true).size(), 3);
    EXPECT_EQ(take(), events({"d:willDisappear", "root:willAppear", "d:didDisappear", "root:didAppear", "a:destroyed",
                              "c:destroyed", "d:destroyed"}));
    EXPECT_TRUE(a.isNull() && c.isNull() && d.isNull());
    // The root stays: with nothing above it there is nothing to pop.
    EXPECT_EQ(navigation->popViewController(true), nullptr);
}

TEST_P(NavigationTest, PopToAGivenScreenKeepsTheOnesBelowIt)
{
    ViewController *a = screen("a");
    QPointer<ViewController> b = screen("b");
    QPointer<ViewController> c = screen("c");
    navigation->setViewControllers({navigation->viewControllers().first(), a, b, c}, false);
    take();
    // The removed screens come back in stack order, lowest first. The load of a shows up only in
    // the journal of this pop, so setting the stack had not loaded its view.
    EXPECT_EQ(navigation->popToViewController(a, true), (QList<ViewController *>{b, c}));
    EXPECT_EQ(take(), events({"a:load", "c:willDisappear", "a:willAppear", "c:didDisappear", "a:didAppear",
                              "b:destroyed", "c:destroyed"}));
    EXPECT_EQ(navigation->topViewController(), a);
    EXPECT_TRUE(a->view()->isVisible());
}

TEST_P(NavigationTest, ModalPresentationCoversTheWindowAndDismissalDestroysIt)
{
    take();
    QPointer<ViewController> modal = screen("modal");
    int presented = 0, dismissed = 0;
    // Asked of the top screen, but carried out by the navigation controller around it, which is
    // why that one is the presenter below.
    navigation->topViewController()->presentViewController(modal, true, [&] { ++presented; });
    EXPECT_EQ(take(), events({"modal:load", "root:willDisappear", "modal:willAppear", "root:didDisappear",
                              "modal:didAppear"}));
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(modal->view()->frame(), window.bounds());
    EXPECT_EQ(modal->presentingViewController(), navigation);

    // An overlay added before stays above the presented screen.
    auto *overlay = new View(QRectF(0, 0, 10, 10));
    window.addSubview(overlay);
    auto *second = screen("second");
    modal->presentViewController(second, false);
    take();
    const QList<View *> stack = window.subviews();
    // Subviews are listed from the lowest to the highest, so a smaller index means further down.
    EXPECT_LT(stack.indexOf(second->view()), stack.indexOf(overlay));

    // Dismissing from the presenter takes the whole chain away.
    navigation->dismissViewController(true, [&] { ++dismissed; });
    settle();
    EXPECT_TRUE(modal.isNull());
    // The modal screen was already covered by the second one, so it gets no appearance calls, only
    // its end. The callback runs once for the whole chain.
    EXPECT_EQ(take(), events({"second:willDisappear", "root:willAppear", "second:didDisappear", "root:didAppear",
                              "modal:destroyed", "second:destroyed"}));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_P(NavigationTest, ReplacingTheRootDestroysTheOldTreeAndHidesBottomBarTellsTheTabs)
{
    // Keeps each change it is told of, so the final check also catches a repeated or a missing
    // call, not just a wrong last state.
    class Tabs : public TabBarController {
    public:
        QList<bool> changes;
    protected:
        void tabBarHiddenChanged(bool hidden) override { changes.append(hidden); }
    };
    // Becomes null when the old controller is destroyed, which is what the wait below looks for.
    QPointer<NavigationController> old = navigation;
    auto *tabs = new Tabs;
    auto *first = new NavigationController(screen("first"));
    auto *second = new NavigationController(screen("second"));
    tabs->setViewControllers({first, second});
    window.setRootViewController(tabs);
    testing_support::waitUntil([&] { return old.isNull(); });
    EXPECT_EQ(take(), events({"root:load", "root:willAppear", "root:didAppear", "first:load", "root:willDisappear",
                              "root:didDisappear", "first:willAppear", "first:didAppear", "root:destroyed"}));

    // The second tab loads its screen only now, on being selected; the journal above has no trace
    // of it.
    tabs->setSelectedIndex(1);
    EXPECT_EQ(take(), events({"first:willDisappear", "second:load", "second:willAppear", "first:didDisappear",
                              "second:didAppear"}));

    auto *detail = screen("detail");
    detail->setHidesBottomBarWhenPushed(true);
    second->pushViewController(detail, true);
    take();
    EXPECT_TRUE(tabs->isTabBarHidden());
    second->popViewController(true);
    take();
    EXPECT_EQ(tabs->changes, (QList<bool>{true, false}));
}

TEST_P(NavigationTest, ReplacingTheRootDuringAPushIsSafe)
{
    take();
    // No settle() after this: on the held clock the push is still under way when the root is
    // replaced. The old tree is then deleted before the clock moves, so the animation's end has to
    // cope without its controller.
    navigation->pushViewController(screen("a"), true);
    window.setRootViewController(new ViewController);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The push animation ends after its controller is gone.
    settle();
    EXPECT_TRUE(journal.contains(QStringLiteral("a:destroyed")));
    EXPECT_TRUE(journal.contains(QStringLiteral("root:destroyed")));
}

// Runs each test above twice and names the mode in the test's name, so a failure tells whether it
// needs real animations.
INSTANTIATE_TEST_SUITE_P(Animated, NavigationTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "RealAnimations" : "Instant"; });

TEST(NavigationEdgeDrag, DragFromTheLeftEdgePopsUnlessDisabled)
{
    Animation::setInstant(true);
    // Declared before the window, so it is still there when the last screens write to it.
    QStringList journal;
    Window window;
    window.makeKeyAndVisible();
    auto *navigation = new NavigationController(new JournalScreen(QStringLiteral("root"), journal));
    window.setRootViewController(navigation);
    navigation->pushViewController(new JournalScreen(QStringLiteral("top"), journal), false);

    // Not from the edge: nothing happens.
    view_testing::drag(QPointF(100, 300), QPointF(300, 300), 0.1, 10);
    EXPECT_EQ(navigation->viewControllers().size(), 2);

    // The same drag is made twice, from x = 5, with only this switch changed between them, so the
    // switch alone decides whether the screen is popped.
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
    view_testing::drag(QPointF(5, 300), QPointF(300, 300), 0.1, 10);
    EXPECT_EQ(navigation->viewControllers().size(), 2);

    navigation->interactivePopGestureRecognizer()->setEnabled(true);
    view_testing::drag(QPointF(5, 300), QPointF(300, 300), 0.1, 10);
    testing_support::waitUntil([&] { return journal.contains(QStringLiteral("top:destroyed")); });
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_TRUE(journal.contains(QStringLiteral("root:didAppear")));
    Animation::setInstant(false);
}
