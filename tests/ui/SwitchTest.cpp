/*
 * Drives a custom switch by drag, tap, code and screen reader, and checks its state, its events,
 * and the look of its tracks and thumb. The fixture places the switch directly on the key window
 * and records the state it has at the moment of each value change. Animations are instant unless a
 * test turns them on to watch the state in between.
 */
#include "platform/views/Animation.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/WPCustomSwitch.h"

#include <gtest/gtest.h>

#include <QAccessibleInterface>
#include <QTest>
#include <QWindow>

namespace {

using State = GestureRecognizer::State;

// A 51 x 31 switch on the key window: its thumb rests at 15.5 (off) and 35.5 (on).
class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        Window::key()->show();
        control = new WPCustomSwitch(QRectF(100, 100, 51, 31));
        // Stores the state as read inside the event, so a switch that announced a change before
        // making it would record the old value.
        control->setAction([this] { events << control->isOn(); }, Control::Event::ValueChanged);
        Window::key()->addSubview(control);
    }
    // The key window outlives the test, so the switch is deleted here and does not lie under the
    // next test's touches.
    void TearDown() override { delete control; }

    QPointF thumbInWindow() const { return control->thumbView()->convertPoint(control->thumbView()->bounds().center(), nullptr); }

    // Presses on the thumb, moves through `moves` (window offsets from the
    // press, 30 ms apart) and lifts at the last one.
    void dragThumb(const QList<qreal> &moves)
    {
        QWindow *window = Window::key()->windowHandle();
        // Taken once, before the press. The thumb moves during the drag, so the offsets must count
        // from this fixed point.
        const QPoint start = thumbInWindow().toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (qreal dx : moves)
            QTest::mouseMove(window, start + QPoint(int(dx), 0), 30);
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(int(moves.last()), 0), 10);
    }

    WPCustomSwitch *control = nullptr;
    QList<bool> events;
};

}  // namespace

// Inside the track only the end of the pan decides, by direction: standing still or moving right
// means on, moving left means off, however near the other end the thumb is. Past an end the
// direction decides while the pan is still going on, and its end decides nothing more.
TEST_F(SwitchTest, ThePanDecidesByWhereTheThumbWouldBeAndWhichWayItMoves)
{
    // Half the height of 31 is 15.5, and 51 - 15.5 = 35.5 is the same distance from the right
    // edge.
    ASSERT_EQ(control->offPosition(), 15.5);
    ASSERT_EQ(control->onPosition(), 35.5);
    struct Case {
        const char *what;
        qreal x;
        qreal velocity;
        State state;
        // Empty when the pan decides nothing at this moment, which is different from deciding for
        // off.
        std::optional<bool> target;
    } cases[] = {
        {"inside, still moving", 25, 80, State::Changed, std::nullopt},
        {"inside, ends moving right", 25, 80, State::Ended, true},
        {"inside, ends standing still", 25, 0, State::Ended, true},
        {"inside, ends moving left near the on end", 35, -10, State::Ended, false},
        {"at the on end, ends moving right", 35.5, 10, State::Ended, std::nullopt},
        {"at the off end, ends moving left", 15.5, -10, State::Ended, false},
        {"past the on end, moving right", 40, 50, State::Changed, true},
        {"past the on end, moving left", 40, -50, State::Changed, false},
        {"past the off end as it begins", 10, -50, State::Began, false},
        {"past an end as it ends", 40, 50, State::Ended, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(control->panTarget(c.x, c.velocity, c.state), c.target) << c.what;
}

TEST_F(SwitchTest, ADragDecidesByItsLastMovement)
{
    // The thumb ends at 15.5 + 18 = 33.5, short of the on position, so it is the direction that
    // turns the switch on.
    dragThumb({6, 12, 18});  // ends inside, moving right
    EXPECT_TRUE(control->isOn());
    EXPECT_EQ(control->thumbView()->center().x(), control->onPosition());
    EXPECT_EQ(events, QList<bool>{true});

    events.clear();
    control->setOn(false);
    // Ends at 15.5 + 6 = 21.5 while moving left. Only the last event is compared below, since the
    // way right may have sent events of its own.
    dragThumb({6, 12, 18, 14, 10, 6});  // right, then back left
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(control->thumbView()->center().x(), control->offPosition());
    EXPECT_EQ(events.last(), false);
}

TEST_F(SwitchTest, ATapAnimatesToTheOtherEndAndSendsOneEvent)
{
    control->setOn(true);
    EXPECT_TRUE(control->isOn());
    EXPECT_TRUE(events.isEmpty());  // setOn sends nothing
    // With a real animation the state can be seen before it ends: the tap alone leaves the switch
    // on, and the change comes with its single event.
    Animation::setInstant(false);
    ASSERT_TRUE(view_testing::tap(control));
    EXPECT_TRUE(control->isOn());  // until the animation has finished
    EXPECT_TRUE(testing_support::waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QList<bool>{false});
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(control->thumbView()->center().x(), control->offPosition());
}

TEST_F(SwitchTest, TheOffTrackComesBackAfterSetOnHidItByScale)
{
    control->setOn(true);
    EXPECT_EQ(control->onBackgroundView()->alpha(), 1);
    ASSERT_TRUE(view_testing::tap(control));
    ASSERT_FALSE(control->isOn());
    // setOn(true) shrinks the off track out of sight, so the animated way back has to restore its
    // scale as well as its alpha.
    View *offTrack = control->offBackgroundView();
    EXPECT_EQ(offTrack->scaleX(), 1);
    EXPECT_EQ(offTrack->scaleY(), 1);
    EXPECT_EQ(offTrack->alpha(), 1);
    EXPECT_EQ(control->onBackgroundView()->alpha(), 0);

    ASSERT_TRUE(view_testing::tap(control));
    ASSERT_TRUE(control->isOn());
    control->setOn(false);  // the other way: shown again though the animation faded it
    EXPECT_EQ(offTrack->alpha(), 1);
    EXPECT_EQ(offTrack->scaleX(), 1);
}

// The pill's track radius of 15.5 is half the height of 31, which makes the ends round.
TEST_F(SwitchTest, ShapesAndBordersSetTheCornersAndBorderWidths)
{
    struct Case {
        int shape;
        qreal track;
        qreal thumb;
    } cases[] = {{WPCustomSwitch::SmallCorners, 4, 4}, {WPCustomSwitch::Square, 0, 0}, {WPCustomSwitch::Pill, 15.5, 14}};
    for (const Case &c : cases) {
        control->setShape(c.shape);
        EXPECT_EQ(control->onBackgroundView()->cornerRadius(), c.track) << c.shape;
        EXPECT_EQ(control->offBackgroundView()->cornerRadius(), c.track) << c.shape;
        EXPECT_EQ(control->thumbView()->cornerRadius(), c.thumb) << c.shape;
    }
    // An unknown shape leaves the corners as they were. The 14 below is left from Pill, so Pill
    // has to stay the last case in the loop.
    control->setShape(7);  // only stored
    EXPECT_EQ(control->shape(), 7);
    EXPECT_EQ(control->thumbView()->cornerRadius(), 14);

    control->setOnTintBorderColor(Qt::red);
    control->setTintBorderColor(Qt::blue);
    EXPECT_EQ(control->onBackgroundView()->borderWidth(), 1.75);
    EXPECT_EQ(control->offBackgroundView()->borderWidth(), 1.75);
    // An invalid colour takes the border away: the width returns to 0 instead of staying at 1.75.
    control->setTintBorderColor(QColor());
    EXPECT_EQ(control->offBackgroundView()->borderWidth(), 0);

    control->setShadow(false);
    EXPECT_EQ(control->shadowOpacity(), 0);
    EXPECT_EQ(control->shadowRadius(), 0);
    control->setShadow(true);
    EXPECT_EQ(control->shadowOpacity(), 0.3);
}

// A screen reader hears whether the switch is on, and its press toggles it as a tap does.
TEST_F(SwitchTest, AScreenReaderHearsTheStateAndItsPressToggles)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_FALSE(accessible->state().checked);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may finish later, like a tap, so the test waits for the event before reading the
    // state.
    ASSERT_TRUE(testing_support::waitUntil([this] { return !events.isEmpty(); }));
    EXPECT_EQ(events, QList<bool>{true});
    EXPECT_TRUE(accessible->state().checked);
    // Changing the state from code must reach the screen reader too, though setOn sends no event.
    control->setOn(false);
    EXPECT_FALSE(accessible->state().checked);
}
