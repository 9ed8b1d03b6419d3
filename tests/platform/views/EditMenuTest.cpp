/*
 * Drives the process-wide edit menu through real touches on a test window and checks its bar by
 * what is on screen. The fixture's helpers form one path: the menu gets its items, then its
 * target, and is made visible last, after which the bar's buttons are read back in left-to-right
 * order. Item actions write into the fixture, so the shared menu has to be hidden and emptied
 * before the fixture goes. Closing on a touch happens in posted work, so those checks run the
 * event loop first, while a scroll or the target's destruction closes the menu within the call.
 */
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/EditMenu.h"
#include "platform/views/ScrollView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"


#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

namespace {

const QString kCopy = QStringLiteral("copy");
const QString kDelete = QStringLiteral("delete");

class EditMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With instant animations the bar can be checked right after a call, with no waiting;
        // TearDown turns them off again because the setting outlives the test.
        Animation::setInstant(true);
        window.makeKeyAndVisible();
        screen = view_testing::showTapCountingScreen(screenTaps);
    }
    void TearDown() override
    {
        // The menu is shared by the whole process, so what a test leaves in it would reach the
        // next one. Emptying the items also drops their actions, which hold a pointer to this
        // fixture.
        menu().setMenuVisible(false, false);
        menu().setMenuItems({});
        Animation::setInstant(false);
    }

    static EditMenu &menu() { return EditMenu::shared(); }

    // The titles of the bar's items, left to right; empty when no bar is shown.
    static QStringList shownTitles()
    {
        View *bar = menu().bar();
        if (!bar || !view_testing::isShown(bar))
            return {};
        QList<Button *> buttons = bar->findChildren<Button *>();
        // findChildren returns the buttons in child order, which need not be their order on
        // screen, so they are sorted by left edge.
        std::sort(buttons.begin(), buttons.end(),
                  [](Button *a, Button *b) { return a->frame().left() < b->frame().left(); });
        QStringList titles;
        for (Button *button : buttons)
            titles.append(button->title());
        return titles;
    }

    // Shows the menu over `rect` of `view`, with items that write their titles into `chosen`.
    void showOver(const QRectF &rect, View *view, const QStringList &titles)
    {
        QList<EditMenu::Item> items;
        // The title is captured by value because the loop variable is gone by the time the item is
        // chosen.
        for (const QString &title : titles)
            items.append({title, [this, title] { chosen.append(title); }});
        menu().setMenuItems(items);
        // The rect is in the coordinates of `view`, so a caller passes `bubble->bounds()` and not
        // the bubble's frame.
        menu().setTargetRect(rect, view);
        menu().setMenuVisible(true, true);
    }

    // Lets the posted work of the last touch run.
    static void settle() { QCoreApplication::processEvents(); }

    Window window;
    ViewController *screen = nullptr;
    // Counts the taps that reach the screen behind the bar; it stays 0 when a tap on an item does
    // not fall through.
    int screenTaps = 0;
    QStringList chosen;
};

}  // namespace

TEST_F(EditMenuTest, TextRowsOfferCopyThenDeleteOtherRowsDeleteAlone)
{
    // The service chat's rule, by message body type: 1 is text.
    const auto itemsFor = [](int bodyType) { return bodyType == 1 ? QStringList{kCopy, kDelete} : QStringList{kDelete}; };
    struct Case {
        // Names the trace and also the saved shot, so it has to be unique and fit in a file name.
        const char *name;
        int bodyType;
        QStringList shown;
    } cases[] = {
        {"text", 1, {kCopy, kDelete}},
        {"image", 2, {kDelete}},
        {"voice", 5, {kDelete}},
    };
    auto *bubble = new View(QRectF(60, 300, 200, 50));
    screen->view()->addSubview(bubble);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share this list; without the reset the second case would still hold the first
        // one's choice.
        chosen.clear();
        showOver(bubble->bounds(), bubble, itemsFor(c.bodyType));
        EXPECT_EQ(shownTitles(), c.shown);
        view_testing::saveShot(QStringLiteral("edit_menu_%1").arg(QLatin1String(c.name)));
        // Each item does its own action, and the choice closes the menu.
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(c.shown.first())));
        // The whole list is compared, so for the text row this also shows that "delete" did not
        // run along with "copy".
        EXPECT_EQ(chosen, QStringList{c.shown.first()});
        EXPECT_FALSE(menu().isMenuVisible());
        EXPECT_TRUE(shownTitles().isEmpty());
        EXPECT_EQ(screenTaps, 0);
    }
}

TEST_F(EditMenuTest, TheBarSitsAboveItsTargetOrBelowItWhenItWouldPassTheTopEdge)
{
    auto *scroll = new ScrollView(QRectF(0, 0, 375, 667));
    scroll->setContentSize(QSizeF(375, 2000));
    screen->view()->addSubview(scroll);
    auto *inScroll = new View(QRectF(0, 400, 375, 60));
    scroll->addSubview(inScroll);
    // The child lies at 400 in the content, and the offset of 100 brings it to 300 on screen. A
    // bar placed without regard to the offset would be 100 points too low.
    scroll->setContentOffset(QPointF(0, 100));
    enum class Side { Centred, LeftEdge, RightEdge };
    // The target is in the coordinates of `view`. With the gap of 6, "just room above" puts the
    // bar's bottom at 42 - 6 = 36, whereas a target at 10 would leave it only 4 points. At the
    // sides, a bar centred on x 10 or x 367.5 would pass the screen's edge, so it is held 6 points
    // inside instead.
    struct Case {
        const char *name;
        View *view;
        QRectF target;
        bool above;
        Side side;
    } cases[] = {
        {"room above", screen->view(), {100, 200, 120, 40}, true, Side::Centred},
        {"just room above", screen->view(), {100, 42, 120, 40}, true, Side::Centred},
        {"at the top edge", screen->view(), {100, 10, 120, 40}, false, Side::Centred},
        {"a tall target at the top", screen->view(), {0, 0, 375, 300}, false, Side::Centred},
        {"at the left edge", screen->view(), {0, 300, 20, 40}, true, Side::LeftEdge},
        {"at the right edge", screen->view(), {360, 300, 15, 40}, true, Side::RightEdge},
        // Shown at y 300 to 360 in the scrolled content.
        {"in a scrolled list", inScroll, {0, 0, 375, 60}, true, Side::Centred},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        showOver(c.target, c.view, {kCopy, kDelete});
        View *bar = menu().bar();
        ASSERT_TRUE(bar);
        // Bar and target live in different views, so both are converted to the same outer space
        // before their edges are compared.
        const QRectF shown = bar->convertRect(bar->bounds(), nullptr);
        const QRectF target = c.view->convertRect(c.target, nullptr);
        if (c.above)
            EXPECT_EQ(shown.bottom(), target.top() - 6);
        else
            EXPECT_EQ(shown.top(), target.bottom() + 6);
        switch (c.side) {
        case Side::Centred:
            EXPECT_NEAR(shown.center().x(), target.center().x(), 0.5);
            break;
        case Side::LeftEdge:
            EXPECT_EQ(shown.left(), 6);
            break;
        case Side::RightEdge:
            EXPECT_EQ(shown.right(), 375 - 6);
            break;
        }
        // Each case starts from a hidden menu, so its bar is placed anew and not moved from the
        // last target.
        menu().setMenuVisible(false, false);
    }
}

TEST_F(EditMenuTest, ATouchOutsideAScrollOrTheTargetGoingClosesIt)
{
    auto *scroll = new ScrollView(QRectF(0, 100, 375, 400));
    scroll->setContentSize(QSizeF(375, 2000));
    screen->view()->addSubview(scroll);
    auto *bubble = new View(QRectF(60, 200, 200, 50));
    scroll->addSubview(bubble);

    // The release of the long press that opened it leaves it up.
    QWindow *handle = window.windowHandle();
    // The bubble covers x 60 to 260 and y 300 to 350 in the window, so this press lands on it. The
    // menu opens while the button is still down, as it does in a long press.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(100, 320));
    showOver(bubble->bounds(), bubble, {kCopy, kDelete});
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(100, 320), 600);
    // A touch closes the menu in posted work, so without this the check would pass before a wrong
    // close had a chance to happen.
    settle();
    EXPECT_TRUE(menu().isMenuVisible());

    // A tap outside still reaches what it lands on, which may see the menu up; then the menu closes.
    bool upDuringTap = false;
    // Lies below the scroll view, which ends at y 500, so the tap is outside both the target and
    // its list.
    auto *other = new Button(QRectF(0, 550, 375, 60));
    other->setAction([&] { upDuringTap = menu().isMenuVisible(); });
    screen->view()->addSubview(other);
    ASSERT_TRUE(view_testing::tap(other));
    EXPECT_TRUE(upDuringTap);
    settle();
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_TRUE(chosen.isEmpty());

    // A scroll of the list around the target.
    showOver(bubble->bounds(), bubble, {kDelete});
    // No settle() follows: the change of offset has to close the menu before the call returns.
    scroll->setContentOffset(QPointF(0, 20));
    EXPECT_FALSE(menu().isMenuVisible());

    // The target view going.
    showOver(bubble->bounds(), bubble, {kDelete});
    // The menu must let go of its target while the view is being destroyed, since nothing runs
    // between this line and the check.
    delete bubble;
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_TRUE(shownTitles().isEmpty());
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(EditMenuTest, NoItemsOrNoTargetOnScreenShowNothing)
{
    auto *bubble = new View(QRectF(60, 300, 200, 50));
    screen->view()->addSubview(bubble);
    showOver(bubble->bounds(), bubble, {});
    EXPECT_FALSE(menu().isMenuVisible());
    // With no items there is not even a hidden bar, so bar() is null.
    EXPECT_FALSE(menu().bar());

    // Never added to a window, so its rect has no place on screen even though the menu has an item
    // to offer.
    View offScreen(QRectF(0, 0, 100, 100));
    showOver(offScreen.bounds(), &offScreen, {kDelete});
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_TRUE(shownTitles().isEmpty());
}
