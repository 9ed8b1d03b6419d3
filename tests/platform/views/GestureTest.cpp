/*
 * Plays touches on a window and checks which gesture recognisers act on them and in which states.
 * Most tests attach recognisers to one plain area, collect the states their actions see, and
 * compare these after a drag, tap or press. Together they cover the contest for a touch: a pan
 * against a button, a pan waiting for a press, and nested pans that exclude or tolerate each
 * other. Touch points are in window coordinates while views are placed in their parent's, so a
 * point at y 250 is at y 150 in the area.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Button.h"
#include "platform/views/LongPressGesture.h"
#include "platform/views/PanGesture.h"
#include "platform/views/SwipeGesture.h"
#include "platform/views/TapGesture.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using State = GestureRecognizer::State;

class GestureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        area = new View(QRectF(0, 100, 375, 400));
        window.addSubview(area);
    }

    // Records the states a recogniser's action saw.
    static GestureRecognizer::Action record(std::vector<State> &states)
    {
        // Holds a reference to the vector, which therefore has to be alive whenever the recogniser
        // can still act.
        return [&states](GestureRecognizer &g) { states.push_back(g.state()); };
    }

    Window window;
    View *area = nullptr;
};

}  // namespace

TEST_F(GestureTest, PanReportsBeganChangedEndedWithTranslationAndVelocity)
{
    std::vector<State> states;
    QPointF translation, velocity;
    // Reads translation and velocity on each call, so after the drag they hold the values seen at
    // Ended.
    auto *pan = new PanGesture([&](GestureRecognizer &g) {
        states.push_back(g.state());
        translation = static_cast<PanGesture &>(g).translationInView(area);
        velocity = static_cast<PanGesture &>(g).velocityInView(area);
    });
    area->addGestureRecognizer(pan);
    // 200 points in 0.2 seconds is about 1000 points a second; the check for more than 300 leaves
    // ample room for how the velocity is worked out.
    view_testing::drag(QPointF(50, 300), QPointF(250, 300), 0.2, 10);
    // Stops the test here if there are too few states, since the lines below index into them.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), State::Began);
    EXPECT_EQ(states[1], State::Changed);
    EXPECT_EQ(states.back(), State::Ended);
    // Equals the full way from 50 to 250, so the points moved before the pan began are counted
    // too.
    EXPECT_EQ(translation, QPointF(200, 0));
    EXPECT_GT(velocity.x(), 300);
    // A finished recogniser goes back to Possible, ready for the next touch.
    EXPECT_EQ(pan->state(), State::Possible);
}

TEST_F(GestureTest, AShouldBeginRefusalLeavesTheTouchToTheButton)
{
    int taps = 0;
    // In the window this covers x 100 to 200 and y 200 to 300, so the drags at y 250 start and end
    // on it.
    auto *button = new Button(QRectF(100, 100, 100, 100));
    button->setAction([&] { ++taps; });
    area->addSubview(button);
    std::vector<State> states;
    auto *pan = new PanGesture(record(states));
    int asked = 0;
    // The comma operator counts the question and then answers false.
    pan->setShouldBegin([&](GestureRecognizer &) { return ++asked, false; });
    area->addGestureRecognizer(pan);

    // A small wobble on the button: the pan is asked, refuses, and the button still gets its tap.
    view_testing::drag(QPointF(150, 250), QPointF(163, 250), 0.05, 2);
    // Each drag moves 13 points, enough for the pan to want to begin. It is asked once per touch,
    // which makes two questions for the two drags.
    view_testing::drag(QPointF(163, 250), QPointF(150, 250), 0.05, 2);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(taps, 2);

    // When the pan begins, the button's press is called off.
    pan->setShouldBegin({});
    // With the hook taken away the same kind of stroke starts the pan, and the count of taps stays
    // at 2.
    view_testing::drag(QPointF(150, 250), QPointF(170, 250), 0.05, 4);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(states.back(), State::Ended);
}

TEST_F(GestureTest, APanToldToWaitBeginsOnlyOnceTheOtherFails)
{
    // Nothing advances this clock during the mouse moves below, so there the press can fail by
    // movement alone and not succeed by time.
    ManualClock clock;
    std::vector<State> panStates, pressStates;
    auto *press = new LongPressGesture(record(pressStates));
    // 0.3 seconds is 300 ms; the presses of 299 and 300 ms at the end test both sides of that
    // limit.
    press->setMinimumPressDuration(0.3);
    auto *pan = new PanGesture(record(panStates));
    // Without this the pan would begin at its own distance, whatever the press was doing.
    pan->requireToFail(press);
    area->addGestureRecognizer(press);
    area->addGestureRecognizer(pan);

    // The pan is held back while the press may still happen: 10 points, on
    // which it would begin, stay within the press's room...
    QWindow *handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(handle, QPoint(105, 300), 20);
    QTest::mouseMove(handle, QPoint(110, 300), 20);
    EXPECT_TRUE(panStates.empty());
    // ...a move past them fails the press and lets the pan begin.
    QTest::mouseMove(handle, QPoint(150, 300), 20);
    // An empty list must stop the test, because front() on it is undefined.
    ASSERT_FALSE(panStates.empty());
    EXPECT_EQ(panStates.front(), State::Began);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(150, 300), 20);
    EXPECT_EQ(panStates.back(), State::Ended);
    EXPECT_TRUE(pressStates.empty());

    // Held still for less than its time, nothing is recognised...
    panStates.clear();
    view_testing::press(QPointF(100, 300), clock, 299);
    EXPECT_TRUE(pressStates.empty());
    // ...and for its time, the press is, and the pan fails.
    view_testing::press(QPointF(100, 300), clock, 300);
    // A still finger gives Began and Ended with no Changed between them.
    EXPECT_EQ(pressStates, (std::vector<State>{State::Began, State::Ended}));
    EXPECT_TRUE(panStates.empty());
}

TEST_F(GestureTest, OneRecogniserWinsUnlessTheyMayRunTogether)
{
    // Covers y 100 to 300 in the window, so a drag at y 150 touches both this view and the area
    // behind it.
    auto *inner = new View(QRectF(0, 0, 375, 200));
    area->addSubview(inner);
    std::vector<State> innerStates, outerStates;
    inner->addGestureRecognizer(new PanGesture(record(innerStates)));
    auto *outer = new PanGesture(record(outerStates));
    area->addGestureRecognizer(outer);

    // Both pans could take this stroke; the one on the inner view wins and the outer one's action
    // is not called at all.
    view_testing::drag(QPointF(50, 150), QPointF(250, 150), 0.1, 5);
    EXPECT_FALSE(innerStates.empty());
    EXPECT_TRUE(outerStates.empty());

    innerStates.clear();
    // Only the outer pan is given the hook, so consent from one side is enough for both to run.
    outer->setShouldRecognizeSimultaneously([](GestureRecognizer &, GestureRecognizer &) { return true; });
    view_testing::drag(QPointF(50, 150), QPointF(250, 150), 0.1, 5);
    EXPECT_FALSE(innerStates.empty());
    EXPECT_FALSE(outerStates.empty());
}

TEST_F(GestureTest, ALaterRecogniserIsAskedAboutTheFirstWhenItBeginsItself)
{
    auto *inner = new View(QRectF(0, 0, 375, 200));
    area->addSubview(inner);
    std::vector<State> innerStates, outerStates;
    inner->addGestureRecognizer(new PanGesture(record(innerStates)));
    auto *outer = new PanGesture(record(outerStates));
    std::vector<State> askedAs;
    // The answer depends on when it is asked. Had the question come as the inner pan began, the
    // outer one would still be Possible, the answer would be false, and the list would hold that
    // state.
    outer->setShouldRecognizeSimultaneously([&](GestureRecognizer &recognizer, GestureRecognizer &) {
        askedAs.push_back(recognizer.state());
        return recognizer.state() == State::Began;
    });
    area->addGestureRecognizer(outer);

    // The inner one begins first; the outer one, still possible, is not
    // stopped then but asked as it begins.
    view_testing::drag(QPointF(50, 150), QPointF(250, 150), 0.1, 5);
    // One entry means one question in the whole drag, although the pans go on moving together.
    EXPECT_EQ(askedAs, std::vector<State>{State::Began});
    EXPECT_FALSE(innerStates.empty());
    ASSERT_FALSE(outerStates.empty());
    EXPECT_EQ(outerStates.front(), State::Began);
}

TEST_F(GestureTest, TapsOnPlainViewsButNotOnControlsWhichKeepTheirOwn)
{
    std::vector<State> states;
    area->addGestureRecognizer(new TapGesture(record(states)));
    int buttonTaps = 0;
    auto *button = new Button(QRectF(0, 0, 100, 50));
    button->setAction([&] { ++buttonTaps; });
    area->addSubview(button);

    view_testing::tapAt(QPointF(200, 300));
    // A tap is a single event: its action sees Ended alone, with no Began before it.
    EXPECT_EQ(states, std::vector<State>{State::Ended});
    view_testing::tap(button);
    EXPECT_EQ(buttonTaps, 1);
    // Still the one tap from before: the button kept its touch, although the area behind it has a
    // recogniser.
    EXPECT_EQ(states.size(), 1u);
    // A drag is no tap.
    view_testing::drag(QPointF(200, 300), QPointF(260, 300), 0.05, 3);
    EXPECT_EQ(states.size(), 1u);
    // A disabled recogniser sees nothing.
    area->gestureRecognizers().first()->setEnabled(false);
    view_testing::tapAt(QPointF(200, 300));
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(GestureTest, ASwipeIsAQuickLongEnoughStrokeInItsOwnDirection)
{
    using Direction = SwipeGesture::Direction;
    // The two slanted strokes mark the tolerance from both sides: 30 points across for 100 up
    // still counts as up, 100 across for 100 up does not. Likewise 100 points are long enough and
    // 40 are not.
    struct Case {
        const char *name;
        Direction direction;
        QPointF from, to;
        double seconds;
        bool recognised;
    } cases[] = {
        {"up", Direction::Up, {187, 450}, {187, 350}, 0.1, true},
        {"up, a little slanted", Direction::Up, {187, 450}, {217, 350}, 0.1, true},
        {"down", Direction::Down, {187, 200}, {187, 300}, 0.1, true},
        {"left", Direction::Left, {300, 300}, {100, 300}, 0.1, true},
        {"right", Direction::Right, {100, 300}, {300, 300}, 0.1, true},
        {"too short", Direction::Up, {187, 450}, {187, 410}, 0.1, false},
        // 60 points in a second: half of them are gone when half a second is up.
        {"too slow", Direction::Up, {187, 450}, {187, 390}, 1.0, false},
        {"the opposite way", Direction::Up, {187, 200}, {187, 400}, 0.1, false},
        {"across", Direction::Up, {100, 300}, {300, 300}, 0.1, false},
        {"slanted by 45 degrees", Direction::Up, {100, 450}, {200, 350}, 0.1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<State> states;
        // Each case has a recogniser of its own, deleted at the end, so a stroke is judged for one
        // direction only.
        auto *swipe = new SwipeGesture(record(states));
        swipe->setDirection(c.direction);
        area->addGestureRecognizer(swipe);
        view_testing::drag(c.from, c.to, c.seconds, 10);
        EXPECT_EQ(states, c.recognised ? std::vector<State>{State::Ended} : std::vector<State>{});
        // Holds for refused strokes too: a failed swipe also returns to Possible.
        EXPECT_EQ(swipe->state(), State::Possible);
        delete swipe;
    }
}
