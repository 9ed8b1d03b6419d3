#include "platform/views/Animation.h"
#include "platform/views/View.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Target {
    QRectF frame{10, 20, 100, 50};
    qreal alpha = 0.2;
    QTransform transform = QTransform::fromScale(1.5, 1.5);
    QColor color = QColor(10, 20, 30);
};

void change(View &view, const Target &target)
{
    view.setFrame(target.frame);
    view.setAlpha(target.alpha);
    view.setTransform(target.transform);
    view.setBackgroundColor(target.color);
}

void expectShown(View &view, const Target &target)
{
    EXPECT_EQ(view.frame(), target.frame);
    EXPECT_DOUBLE_EQ(view.alpha(), target.alpha);
    EXPECT_EQ(view.transform(), target.transform);
    EXPECT_EQ(view.backgroundColor(), target.color);
    // What is on screen: size and place follow the scaled frame.
    EXPECT_EQ(view.geometry(), QRect(-15, 8, 150, 75));
}

}  // namespace

TEST(Animation, InstantModeEndsAtTheTargetAndCompletesOnceBeforeReturning)
{
    Animation::setInstant(true);
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    int completions = 0;
    bool finished = false;
    Animation::animate(5.0, 2.0, [&] { change(*view, Target{}); }, [&](bool done) {
        ++completions;
        finished = done;
    });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    expectShown(*view, Target{});
    testing_support::spin(20);
    EXPECT_EQ(completions, 1);
    Animation::setInstant(false);
}

TEST(Animation, RealAnimationShowsTheModelAtOnceAndTheScreenAtTheEnd)
{
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    int completions = 0;
    Animation::animate(0.1, [&] { change(*view, Target{}); }, [&](bool done) {
        EXPECT_TRUE(done);
        ++completions;
    });
    // The getters give the new values at once; the screen still shows the old.
    EXPECT_EQ(view->frame(), Target{}.frame);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 10, 10));
    ASSERT_TRUE(testing_support::waitUntil([&] { return completions > 0; }, 2000));
    testing_support::spin(50);
    EXPECT_EQ(completions, 1);
    expectShown(*view, Target{});
}

TEST(Animation, ALaterChangeTakesOverAndDelayHoldsTheStart)
{
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    std::vector<bool> finished;
    Animation::animate(0.3, [&] { view->setAlpha(0); }, [&](bool done) { finished.push_back(done); });
    testing_support::spin(30);
    // Setting the value directly ends the animation of that property.
    view->setAlpha(0.7);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !finished.empty(); }, 2000));
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_DOUBLE_EQ(view->alpha(), 0.7);
    EXPECT_TRUE(view->isVisibleTo(&parent));

    bool moved = false;
    Animation::animate(0.05, 0.2, [&] { view->setFrame(QRectF(100, 0, 10, 10)); }, [&](bool) { moved = true; });
    testing_support::spin(100);
    EXPECT_EQ(view->geometry().x(), 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return moved; }, 2000));
    EXPECT_EQ(view->geometry().x(), 100);
}
