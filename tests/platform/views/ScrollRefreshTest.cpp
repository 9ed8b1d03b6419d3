/*
 * Drags, wheel turns and offsets set in code move a 300-point-high scroll view, and the tests
 * check where the content comes to rest and what its refresh header and footer do. Most drags go
 * through pull(), which releases and then moves the ManualClock on until the content is still.
 * Glides and spring-backs follow that clock even though view animations are set to finish
 * instantly. What happens only in mid-drag is caught by listening to didScroll, since the resting
 * offset no longer shows it.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/ScrollView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWheelEvent>

#include <functional>

namespace {

// A scroll view 300 points high on the window's top-left, with content of
// a chosen height.
class ScrollRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        window.makeKeyAndVisible();
        // Placed at the window's origin, so the window points given to drag() are the view's own
        // points too.
        scroll = new ScrollView(QRectF(0, 0, 375, 300));
        window.addSubview(scroll);
    }
    void TearDown() override { Animation::setInstant(false); }

    // A drag down (positive) or up (negative) by `distance` points, then
    // time for the content to settle.
    void pull(qreal distance)
    {
        // Starts near the edge the finger moves away from, so the whole drag stays inside the
        // view: pull(200) runs from 40 to 240 and pull(-200) from 260 to 60.
        const qreal from = distance > 0 ? 40 : 260;
        view_testing::drag(QPointF(180, from), QPointF(180, from + distance), 0.3, 12);
        settle();
    }
    // Longer than the glide or spring-back after a release.
    void settle() { clock.advance(600); }

    // Declared first, so it is destroyed last and outlives the window and its views.
    ManualClock clock;
    Window window;
    ScrollView *scroll = nullptr;
};

}  // namespace

TEST_F(ScrollRefreshTest, InsetsWidenTheOffsetsAndBounceSpringsBackInsideThem)
{
    scroll->setContentSize(QSizeF(375, 1000));
    scroll->setContentInset(QMarginsF(0, 30, 0, 20));
    // The lowest offset is minus the top inset; the highest is 1000 - 300 + 20 = 720.
    EXPECT_EQ(scroll->minimumContentOffset(), QPointF(0, -30));
    EXPECT_EQ(scroll->maximumContentOffset(), QPointF(0, 720));
    scroll->setContentOffset(QPointF(0, -100));
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, -30)) << "set offsets stay inside the insets";

    // Without bounce a drag stops at the edge; with it the content follows
    // the finger part of the way and springs back when let go.
    double farthest = scroll->contentOffset().y();
    // Keeps the lowest offset reached during a drag, as the content is back at -30 by the time
    // pull() returns.
    QObject::connect(scroll, &ScrollView::didScroll, [&] { farthest = qMin(farthest, scroll->contentOffset().y()); });
    pull(150);
    EXPECT_EQ(farthest, -30);
    scroll->setBounces(true);
    pull(150);
    // The 150-point pull has to carry the content more than 30 points past the edge, yet less than
    // the full 150, which would be -180.
    EXPECT_LT(farthest, -60);
    EXPECT_GT(farthest, -30 - 150) << "with resistance";
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, -30));

    scroll->setContentOffset(QPointF(0, 720));
    pull(-150);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 720));
}

TEST_F(ScrollRefreshTest, ContentThatFitsIsPulledOnlyWhenItAlwaysBouncesVertically)
{
    // 100 points of content in a 300-point view leave 0 as the only resting offset, so bouncing
    // alone gives a drag nothing to do.
    scroll->setContentSize(QSizeF(375, 100));
    scroll->setBounces(true);
    int scrolled = 0;
    QObject::connect(scroll, &ScrollView::didScroll, [&] { ++scrolled; });
    pull(150);
    EXPECT_EQ(scrolled, 0) << "nothing to scroll, so no drag begins";

    scroll->setAlwaysBounceVertical(true);
    pull(150);
    EXPECT_GT(scrolled, 0);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollRefreshTest, IndicatorsShowWhileTheContentMovesWhenTheirFlagIsOn)
{
    scroll->setContentSize(QSizeF(375, 3000));
    // Indicators are recognised by shape: direct subviews of the scroll view that are less than 5
    // points wide and more than 5 high.
    auto shownBars = [&] {
        return view_testing::findViews([&](View *view) {
                   return view->superview() == scroll && view->frame().width() < 5 && view->frame().height() > 5;
               })
            .size();
    };
    scroll->setShowsVerticalScrollIndicator(false);
    view_testing::drag(QPointF(180, 250), QPointF(180, 50), 0.2, 10);
    EXPECT_EQ(shownBars(), 0);

    scroll->setShowsVerticalScrollIndicator(true);
    // Calls drag() directly, because pull() would also advance the clock by 600 and skip past the
    // glide that is checked at 400.
    view_testing::drag(QPointF(180, 250), QPointF(180, 50), 0.2, 10);
    EXPECT_EQ(shownBars(), 1);
    clock.advance(400);
    EXPECT_EQ(shownBars(), 1) << "shown while the content glides";
    clock.advance(400);
    EXPECT_EQ(shownBars(), 0) << "it fades once still";
}

TEST_F(ScrollRefreshTest, APullOnTheHeaderRefreshesAndEndingGivesTheRoomBack)
{
    int refreshes = 0;
    auto *header = new RefreshHeader(scroll, [&] { ++refreshes; });
    EXPECT_EQ(header->stateLabel()->text(), header->title(RefreshControl::State::Idle));

    pull(40);
    EXPECT_EQ(refreshes, 0) << "not pulled far enough";
    EXPECT_EQ(header->state(), RefreshControl::State::Idle);

    // Pulling lasts only while the finger holds the content past the trigger, so the states are
    // gathered on each scroll, with runs of the same state kept as one entry.
    QList<RefreshControl::State> states;
    QObject::connect(scroll, &ScrollView::didScroll, [&] {
        if (states.isEmpty() || states.last() != header->state())
            states << header->state();
    });
    pull(200);
    EXPECT_EQ(refreshes, 1) << "an empty list is pulled and refreshes";
    EXPECT_TRUE(states.contains(RefreshControl::State::Pulling));
    EXPECT_EQ(header->state(), RefreshControl::State::Refreshing);
    // Room for the header is kept above the content while it refreshes, so the offset rests at
    // minus its height instead of 0. The empty inset checked after endRefreshing() shows that room
    // given back.
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, -RefreshHeader::height)) << "the header stays in view";
    EXPECT_EQ(header->frame().top(), 0);
    EXPECT_TRUE(view_testing::findLabel(header->title(RefreshControl::State::Refreshing)));

    pull(200);
    EXPECT_EQ(refreshes, 1) << "no second refresh while one runs";

    header->endRefreshing();
    settle();
    EXPECT_EQ(header->state(), RefreshControl::State::Idle);
    EXPECT_EQ(scroll->contentInset(), QMarginsF());
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 0));

    header->beginRefreshing();
    // Checked before settle(): the callback runs within beginRefreshing(), and only the scroll
    // into view needs time.
    EXPECT_EQ(refreshes, 2);
    settle();
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, -RefreshHeader::height)) << "begun in code, it comes into view";
}

TEST_F(ScrollRefreshTest, TheFooterLoadsMoreUntilThereIsNoMoreData)
{
    int loads = 0;
    auto *footer = new RefreshFooter(scroll, [&] { ++loads; });
    pull(-200);
    EXPECT_EQ(loads, 0) << "no footer under empty content";
    EXPECT_TRUE(footer->isHidden());

    scroll->setContentSize(QSizeF(375, 1000));
    scroll->setContentOffset(QPointF(0, 700));
    EXPECT_FALSE(footer->isHidden());
    // The frame is measured from the top of the view and shifts with the offset: 1000 - 700 = 300,
    // the view's bottom edge.
    EXPECT_EQ(footer->frame().top(), 300) << "just below the content's end";
    pull(-200);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->state(), RefreshControl::State::Refreshing);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 700 + RefreshFooter::height));

    footer->endRefreshingWithNoMoreData();
    settle();
    EXPECT_EQ(footer->state(), RefreshControl::State::NoMoreData);
    EXPECT_EQ(scroll->contentOffset(), QPointF(0, 700));
    pull(-200);
    EXPECT_EQ(loads, 1) << "no pull-up with no more data";
    EXPECT_EQ(footer->stateLabel()->text(), footer->title(RefreshControl::State::NoMoreData));

    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), RefreshControl::State::Idle);
    pull(-200);
    EXPECT_EQ(loads, 2);
    footer->endRefreshingWithNoMoreData();
    footer->endRefreshing();
    EXPECT_EQ(footer->state(), RefreshControl::State::Idle) << "ending clears no more data as well";

    // 120 - 300 would put the end at -180, but a short list rests at 0, so the pull has to be
    // measured from there.
    scroll->setContentSize(QSizeF(375, 120));
    settle();
    pull(-200);
    EXPECT_EQ(loads, 3) << "a short list's footer is pulled from its rest";
}

// What the scroll view's listeners hear as the content moves: the member's
// drag, its glide and the wheel are his moves; offsets the app sets, animated
// or not, never are.
TEST_F(ScrollRefreshTest, OnlyTheMembersDragGlideAndWheelAreMovesByTheMember)
{
    scroll->setContentSize(QSizeF(375, 3000));
    QList<bool> heard;
    // The flag is read inside the signal, while the move it describes is under way.
    QObject::connect(scroll, &ScrollView::didScroll, [&] { heard.append(scroll->isMovedByMember()); });
    auto turnWheel = [&] {
        // An angle delta of 120 is one notch of a common wheel, and a positive one scrolls back
        // towards the top. The drag before it leaves the offset well above 0, so there is room to
        // move.
        QWheelEvent wheel(QPointF(180, 150), QPointF(180, 150), QPoint(0, 120), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll, &wheel);
    };
    // The cases share one scroll view and run in order, each starting from the offset the last one
    // left, and each must really change it or nothing is heard. The closing case checks that the
    // flag does not linger after the member's own moves.
    const struct {
        const char *name;
        std::function<void()> move;
        bool byMember;
    } cases[] = {
        {"offset set", [&] { scroll->setContentOffset(QPointF(0, 1500)); }, false},
        {"offset animated", [&] { scroll->setContentOffset(QPointF(0, 2000), true); settle(); }, false},
        {"drag and its glide", [&] { pull(150); }, true},
        {"wheel", turnWheel, true},
        {"offset set after them", [&] { scroll->setContentOffset(QPointF(0, 100)); }, false},
    };
    for (const auto &c : cases) {
        heard.clear();
        c.move();
        ASSERT_FALSE(heard.isEmpty()) << c.name;
        // Every notification of the move must carry the expected value, not just the last.
        EXPECT_EQ(heard.count(c.byMember), heard.size()) << c.name;
    }
}
