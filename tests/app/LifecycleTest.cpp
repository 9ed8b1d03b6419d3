/*
 * Checks which appearance calls screens get, and when they are destroyed, as tabs switch, screens
 * are pushed, popped and presented and the root is rebuilt. Recording screens write each call as a
 * name and a call into one shared log, which the tests compare directly or search with
 * unpairedCall(). Most tests run with instant animations and wait on the event loop; those about
 * the middle of a transition turn animations on and step a held clock. The log belongs to the
 * fixture, so teardown waits until the old screens are gone.
 */
#include "Common/AppState.h"
#include "Common/LCPanNavigationController.h"
#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "lobby/HallViewController.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/View.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/Common/RecordingScreen.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        AppState::shared()->netVersion = 0;
        // A tap on a tab can bring up the sign-in view instead of switching when nobody is signed
        // in.
        UserManager::sharedUser()->setGuid(QStringLiteral("signed-in"));
        // Recording screens take the place of the four real tab roots, so that the log covers
        // every tab.
        AppDelegate::shared()->installTabRoot(new CustomTabBarViewController,
                                              {new RecordingScreen("t0", &log), new RecordingScreen("t1", &log),
                                               new RecordingScreen("t2", &log), new RecordingScreen("t3", &log)});
        // Clearing the log before t0 has appeared would leave its viewDidAppear in the test's log
        // without the will that belongs to it.
        ASSERT_TRUE(testing_support::waitUntil([this] { return log.contains("t0 viewDidAppear"); }));
        log.clear();
    }
    void TearDown() override
    {
        // Some tests turn real animations on. The setting is global, so it is put back here, where
        // it also happens after a test that stopped early.
        Animation::setInstant(true);
        UserManager::sharedUser()->setGuid({});
        // The screens log here: they go before the log does.
        QPointer<LCPanNavigationController> old = app_testing::rootNavigation();
        app_testing::rebuildRoot();
        ASSERT_TRUE(testing_support::waitUntil([&] { return !old; }));
    }
    void tapTab(int index)
    {
        // The tab buttons carry the tags 100 to 103, in tab order.
        ASSERT_TRUE(view_testing::tap(AppDelegate::shared()->customTabBar()->tabView->viewWithTag(100 + index)));
    }

    // The calls one screen got, in order.
    QStringList callsOf(const QString &name) const
    {
        QStringList calls;
        // The space after the name keeps a short name from matching a longer one that begins with
        // it, as "p" would match "pushed".
        for (const QString &entry : log)
            if (entry.startsWith(name + QLatin1Char(' ')))
                calls << entry.mid(name.size() + 1);
        return calls;
    }

    // The first call of a screen that breaks the pairs (a will followed by
    // anything but its did), or a will left without its did; empty when
    // every will has its did.
    QString unpairedCall() const
    {
        // Holds, for each screen, the will call whose did is still to come. There can be one at
        // most: viewWillAppear followed by viewWillDisappear is reported at once, even if both get
        // their did later.
        QHash<QString, QString> pending;
        for (const QString &entry : log) {
            const QString name = entry.section(QLatin1Char(' '), 0, 0);
            const QString call = entry.section(QLatin1Char(' '), 1);
            if (call.startsWith(QLatin1String("viewWill"))) {
                if (pending.contains(name))
                    return name + QStringLiteral(" ") + pending.value(name) + QStringLiteral(" then ") + call;
                pending.insert(name, call);
            } else if (call.startsWith(QLatin1String("viewDid")) && call != QLatin1String("viewDidLoad")) {
                // viewDidAppear is turned into viewWillAppear and must equal the pending call.
                // take() removes the entry and gives an empty string if there was none, so a did
                // without any will is reported too. viewDidLoad is left out because it has no
                // will.
                const QString will = QString(call).replace(QLatin1String("viewDid"), QLatin1String("viewWill"));
                if (pending.take(name) != will)
                    return name + QStringLiteral(" ") + call + QStringLiteral(" without its will");
            }
        }
        // Whatever is still pending was never completed; reporting one of them is enough to fail
        // the check.
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            return it.key() + QStringLiteral(" ") + it.value() + QStringLiteral(" without its did");
        return {};
    }
    // Moves the held clock past every transition of the window's screens.
    static void endTransitions(ManualClock &clock)
    {
        clock.advance(500);
        // Work that the end of a transition has queued needs the event loop, which moving the
        // clock does not stand in for.
        QCoreApplication::processEvents();
        ASSERT_FALSE(app_testing::rootNavigation()->isTransitioning());
    }
    // The root screen of a tab, which sits inside that tab's own navigation controller.
    ViewController *tabScreen(int index) const
    {
        return AppDelegate::shared()->customTabBar()->viewControllers()[index]->viewControllers().first();
    }

    QStringList log;
};

}  // namespace

TEST_F(Lifecycle, TabRootsSeeTabSwitchesScreensOverTheBarAndModals)
{
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    // Good for one push only, as the pop two rows later destroys the screen; the later row
    // therefore pushes a new one.
    auto *pushed = new RecordingScreen("p", &log);
    auto *modal = new RecordingScreen("m", &log);
    ViewController *t2 = tabBar->viewControllers()[2]->viewControllers().first();
    // The rows form one run, each starting where the last one ended, so they cannot be reordered.
    // In every change the leaving screen's will comes before the arriving screen's will, and the
    // two dids follow in the same order. A screen loads once, on its first showing: a tab switch
    // loads it after the leaving screen's will, a push or presentation before it.
    const struct {
        const char *what;
        std::function<void()> action;
        QStringList calls;
    } steps[] = {
        {"tab switch", [&] { tapTab(2); },
         {"t0 viewWillDisappear", "t2 viewDidLoad", "t2 viewWillAppear", "t0 viewDidDisappear", "t2 viewDidAppear"}},
        {"tap on the shown tab", [&] { tapTab(2); }, {}},
        {"push over the tab bar", [&] { navigation->pushViewController(pushed, false); },
         {"p viewDidLoad", "t2 viewWillDisappear", "p viewWillAppear", "t2 viewDidDisappear", "p viewDidAppear"}},
        {"pop back to the tab bar", [&] { navigation->popViewController(false); },
         {"p viewWillDisappear", "t2 viewWillAppear", "p viewDidDisappear", "t2 viewDidAppear"}},
        {"modal presentation", [&] { t2->presentViewController(modal, false); },
         {"m viewDidLoad", "t2 viewWillDisappear", "m viewWillAppear", "t2 viewDidDisappear", "m viewDidAppear"}},
        {"dismissal", [&] { modal->dismissViewController(false); },
         {"m viewWillDisappear", "t2 viewWillAppear", "m viewDidDisappear", "t2 viewDidAppear"}},
        {"tab switch under a pushed screen",
         [&] {
             navigation->pushViewController(new RecordingScreen("q", &log), false);
             // Switching tabs beneath q logs nothing, since neither tab root is visible. t0 gets
             // its viewWillAppear only with the pop in the next row, and t2 is not told a second
             // time that it disappears.
             tabBar->setSelectedIndex(0);
         },
         {"q viewDidLoad", "t2 viewWillDisappear", "q viewWillAppear", "t2 viewDidDisappear", "q viewDidAppear"}},
        {"pop to the tab switched to meanwhile", [&] { navigation->popViewController(false); },
         {"q viewWillDisappear", "t0 viewWillAppear", "q viewDidDisappear", "t0 viewDidAppear"}},
    };
    for (const auto &step : steps) {
        log.clear();
        step.action();
        // Waits for the last expected call; a row that expects none has nothing to wait for and
        // relies on the queued work below.
        ASSERT_TRUE(testing_support::waitUntil([&] { return step.calls.isEmpty() || log.contains(step.calls.last()); }))
            << step.what;
        // Lets surplus calls arrive as well, so that they fail the comparison instead of slipping
        // into the next row.
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        QStringList calls = log;
        // Destruction is queued and may fall into a later row, so it is left out of the
        // comparison; other tests check it.
        calls.removeIf([](const QString &entry) { return entry.endsWith(QLatin1String(" destroyed")); });
        EXPECT_EQ(calls.join(", ").toStdString(), step.calls.join(", ").toStdString()) << step.what;
    }
    EXPECT_EQ(tabBar->selectedIndex(), 0);
}

TEST_F(Lifecycle, PoppedScreensAreDestroyed)
{
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    navigation->pushViewController(new RecordingScreen("a", &log), false);
    navigation->pushViewController(new RecordingScreen("b", &log), true);
    ASSERT_TRUE(testing_support::waitUntil([this] { return log.contains("b viewDidAppear"); }));
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    // The list is complete, so it also shows that a covered screen stays alive: a "destroyed"
    // entry would appear in it.
    EXPECT_EQ(callsOf("a"), (QStringList{"viewDidLoad", "viewWillAppear", "viewDidAppear", "viewWillDisappear",
                                         "viewDidDisappear"}));
    EXPECT_EQ(callsOf("b"), (QStringList{"viewDidLoad", "viewWillAppear", "viewDidAppear"}));
    // The covered screen starts to go before the new one comes, and has gone before it is there.
    EXPECT_LT(log.indexOf("a viewWillDisappear"), log.indexOf("b viewWillAppear"));
    EXPECT_LT(log.indexOf("a viewDidDisappear"), log.indexOf("b viewDidAppear"));
    log.clear();
    navigation->popToRootViewController(false);
    ASSERT_TRUE(testing_support::waitUntil([&] { return log.contains("a destroyed") && log.contains("b destroyed"); }));
    // b leaves and t0 comes. Screen a was already covered when it was removed, so it has no
    // appearance call among these.
    EXPECT_EQ(log.mid(0, 4),
              (QStringList{"b viewWillDisappear", "t0 viewWillAppear", "b viewDidDisappear", "t0 viewDidAppear"}));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(Lifecycle, NoScreenOutlivesARootRebuild)
{
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    navigation->pushViewController(new RecordingScreen("pushed", &log), false);
    QPointer<CustomTabBarViewController> oldTabBar = AppDelegate::shared()->customTabBar();
    QPointer<LCPanNavigationController> oldNavigation = navigation;

    AppDelegate::shared()->affirmGogin();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !oldNavigation && !oldTabBar; }));
    // t1, t2 and t3 were never shown in this test and have to be destroyed all the same.
    for (const char *name : {"t0", "t1", "t2", "t3", "pushed"})
        EXPECT_TRUE(log.contains(QStringLiteral("%1 destroyed").arg(QLatin1String(name)))) << name;

    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    ASSERT_TRUE(tabBar);
    EXPECT_EQ(tabBar->selectedIndex(), 0);
    EXPECT_EQ(app_testing::rootNavigation()->viewControllers(), QList<ViewController *>{tabBar});
    // The rebuilt root has the real home screen on its first tab, not the recording one put there
    // by the fixture.
    EXPECT_TRUE(qobject_cast<HallViewController *>(tabBar->viewControllers()[0]->viewControllers().first()));
}

TEST_F(Lifecycle, ATabSwitchInTheMiddleOfATransitionEndsEveryAppearance)
{
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    QPointer<ViewController> modal;
    // Each row starts a transition, switches the tab in the middle and lets it end. After the push
    // and the presentation the tab bar is covered and no tab root may be visible; after the pop
    // and the dismissal only the one switched to may be. The rows build on each other: the pop
    // needs the pushed screen, and the dismissal needs the modal.
    const struct {
        const char *what;
        std::function<void()> start;
        int switchTo;
        bool tabRootShows;  // once the transition has ended
    } steps[] = {
        {"animated push", [&] { navigation->pushViewController(new RecordingScreen("p", &log), true); }, 1, false},
        {"animated pop", [&] { navigation->popViewController(true); }, 2, true},
        {"animated modal",
         [&] {
             modal = new RecordingScreen("m", &log);
             // Tab 2 is the selected one here, because the row before switched to it.
             tabScreen(2)->presentViewController(modal, true);
         },
         3, false},
        {"animated dismissal", [&] { modal->dismissViewController(true); }, 0, true},
    };
    // In place before the first animated step, so that every transition runs on held time and
    // stops exactly where the test wants it.
    ManualClock clock;
    Animation::setInstant(false);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.start();
        // 130 ms is part of the way through a transition; the 500 ms in endTransitions() then
        // carry it past its end.
        clock.advance(130);
        tabBar->setSelectedIndex(step.switchTo);
        endTransitions(clock);
        // Gives calls set off by the end of the transition time to reach the log before it is
        // judged.
        clock.advance(300);
        // The log is not cleared between rows, so this goes over the whole run each time,
        // including pairs that span two rows.
        EXPECT_EQ(unpairedCall().toStdString(), "") << log.join(", ").toStdString();
        // All four tabs are looked at, so a root left visible by mistake is found as well as a
        // missing one.
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ(tabScreen(index)->isVisible(), step.tabRootShows && index == step.switchTo) << index;
    }
}

TEST_F(Lifecycle, TouchesAreIgnoredWhileAPopAnimates)
{
    LCPanNavigationController *navigation = app_testing::rootNavigation();
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    auto *pushed = new RecordingScreen("p", &log);
    navigation->pushViewController(pushed, false);
    ManualClock clock;
    Animation::setInstant(false);
    navigation->popViewController(true);
    // Stops the pop on its way, when the leaving screen has moved aside far enough to uncover part
    // of the tab bar.
    clock.advance(130);
    // A tab button that the screen going away no longer covers.
    const QRectF covering = pushed->view()->convertRect(pushed->view()->bounds(), nullptr);
    // Which button is uncovered depends on how far the screen has moved, so it is searched for in
    // window coordinates. If there is none the test fails, as a tap on the covering screen would
    // prove nothing.
    std::optional<QPointF> uncovered;
    // Starts at 1 because tab 0 is already selected, and a tap on it would leave the index at 0
    // whether touches are ignored or not.
    for (int index = 1; index < 4 && !uncovered; ++index) {
        View *button = tabBar->tabView->viewWithTag(100 + index);
        const QPointF centre = button->convertPoint(button->bounds().center(), nullptr);
        if (!covering.contains(centre))
            uncovered = centre;
    }
    ASSERT_TRUE(uncovered) << "the popped screen covers every tab button";
    view_testing::tapAt(*uncovered);
    endTransitions(clock);
    // The tap hit a free tab button, so an index still at 0 means that it was ignored and not that
    // it missed.
    EXPECT_EQ(tabBar->selectedIndex(), 0);
    EXPECT_TRUE(tabScreen(0)->isVisible());
    EXPECT_EQ(unpairedCall().toStdString(), "") << log.join(", ").toStdString();
}
