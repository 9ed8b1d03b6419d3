/*
 * Checks Animation against the two things a view exposes: the values its getters return, which
 * jump to the target at once, and what is drawn, read through geometry() and the convert
 * functions. Nearly all timing runs on a ManualClock, so a test can stop one millisecond before an
 * event and then step onto it; one test uses the real clock to see frames arriving. Instant mode
 * is a global switch, and the tests that turn it on turn it off again. Later tests cover turns
 * beyond half a circle, timing curves, callbacks tied to a context and chained animations.
 */
#include "platform/core/Dispatch.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/TimelineAnimation.h"
#include "platform/views/View.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QtMath>

#include <functional>
#include <set>

namespace {

// Differs from a new view in every property, so that one left out by the animation shows up in
// expectShown().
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
    // What is on screen: the frame scaled about its centre.
    EXPECT_EQ(view.convertRect(view.bounds(), view.superview()), QRectF(-15, 7.5, 150, 75));
}

}  // namespace

TEST(Animation, InstantModeEndsAtTheTargetAndCompletesOnceBeforeReturning)
{
    ManualClock clock;
    Animation::setInstant(true);
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    int completions = 0;
    bool finished = false;
    Animation::animate(&parent, {.duration = 5.0, .delay = 2.0}, [&] { change(*view, Target{}); }, [&](bool done) {
        ++completions;
        finished = done;
    });
    // The clock hasn't moved yet, so neither the 2 s delay nor the 5 s duration was waited for.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    expectShown(*view, Target{});
    // Goes well past the 7 s the animation would have taken, to catch a second completion from a
    // timer left behind.
    clock.advance(10000);
    EXPECT_EQ(completions, 1);
    Animation::setInstant(false);
}

TEST(Animation, RealAnimationShowsTheModelAtOnceAndTheScreenAtTheEnd)
{
    ManualClock clock;
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    int completions = 0;
    Animation::animate(&parent, 0.1, [&] { change(*view, Target{}); }, [&](bool done) {
        EXPECT_TRUE(done);
        ++completions;
    });
    // The getters give the new values at once; the screen still shows the old.
    EXPECT_EQ(view->frame(), Target{}.frame);
    // geometry() follows the drawing while frame() holds the model, which is why the two disagree
    // during the animation.
    EXPECT_EQ(view->geometry(), QRect(0, 0, 10, 10));
    // The animation lasts 100 ms: at 99 it must still be running, and the next millisecond ends
    // it.
    clock.advance(99);
    EXPECT_EQ(completions, 0);
    clock.advance(1);
    EXPECT_EQ(completions, 1);
    clock.advance(50);
    EXPECT_EQ(completions, 1);
    expectShown(*view, Target{});
}

TEST(Animation, ALaterChangeTakesOverAndDelayHoldsTheStart)
{
    ManualClock clock;
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    std::vector<bool> finished;
    // Recorded in a list so that both the number of completions and the value passed are checked;
    // false means the animation was overtaken.
    Animation::animate(&parent, 0.3, [&] { view->setAlpha(0); }, [&](bool done) { finished.push_back(done); });
    clock.advance(30);
    // Setting the value directly ends the animation of that property.
    view->setAlpha(0.7);
    // Brings the clock to 300 ms, when the overtaken animation would have ended.
    clock.advance(270);
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_DOUBLE_EQ(view->alpha(), 0.7);
    // The overtaken animation was heading for an alpha of 0, and its end must not leave the view
    // hidden.
    EXPECT_TRUE(view->isVisibleTo(&parent));

    bool moved = false;
    // Holds still for 200 ms, then moves for 50. The steps below stop at 199, at 225 in
    // mid-movement and at 250, the end.
    Animation::animate(&parent, {.duration = 0.05, .delay = 0.2}, [&] { view->setFrame(QRectF(100, 0, 10, 10)); }, [&](bool) { moved = true; });
    clock.advance(199);
    EXPECT_EQ(view->geometry().x(), 0);
    clock.advance(26);
    EXPECT_GT(view->geometry().x(), 0);
    EXPECT_LT(view->geometry().x(), 100);
    EXPECT_FALSE(moved);
    clock.advance(25);
    EXPECT_TRUE(moved);
    EXPECT_EQ(view->geometry().x(), 100);
}

namespace {

// The angle at which the view shows its right-hand edge's midpoint, seen from its centre.
qreal shownAngle(const View &view, const View &parent)
{
    // Both points go through the view's full transform, so the angle is the one drawn and not the
    // stored rotation. It comes back between -π and π: a turn of 1.6π reads as -0.4π.
    const QPointF centre = view.convertPoint(view.bounds().center(), &parent);
    const QPointF edge = view.convertPoint(QPointF(view.bounds().width(), view.bounds().height() / 2), &parent);
    return std::atan2(edge.y() - centre.y(), edge.x() - centre.x());
}

// The turn about Y a square view with a perspective distance shows, read
// from where its right-hand edge is drawn: its midpoint says the cosine, its
// top corner how near the edge is (the sine).
qreal shownTurnAboutY(const View &view, const View &parent)
{
    // Half the width serves as half the height too, hence the need for a square view.
    const qreal half = view.bounds().width() / 2;
    const QPointF centre = view.convertPoint(view.bounds().center(), &parent);
    const QPointF middle = view.convertPoint(QPointF(2 * half, half), &parent) - centre;
    const QPointF corner = view.convertPoint(QPointF(2 * half, 0), &parent) - centre;
    // Perspective divides drawn positions by w, and the corner lies `half` above the centre, so
    // its drawn height gives w back. With half 50 and distance 200, a quarter turn draws the
    // corner 66.7 up: w is 0.75, the sine (1 - 0.75) * 200 / 50 = 1 and the cosine 0.
    const qreal w = -half / corner.y();
    return std::atan2((1 - w) * view.perspectiveDistance() / half, middle.x() * w / half);
}

// The angle a running animation turns `shown` through, counted step by
// step until `done`, so that whole turns count.
qreal turnedUntilDone(const bool &done, ManualClock &clock, const std::function<qreal()> &shown)
{
    // `done` is a reference that the animation's completion sets while the clock advances, and the
    // loop ends only through it.
    qreal turned = 0, last = shown();
    while (!done) {
        clock.advance(5);
        const qreal now = shown();
        // Takes the shorter way between two readings, so passing from 0.99π to -0.99π counts as
        // +0.02π. That holds as long as a 5 ms step turns the view by less than half a circle.
        turned += std::remainder(now - last, 2 * M_PI);
        last = now;
    }
    return turned;
}

}  // namespace

TEST(Animation, TurnsAboutAnAxisRunThroughEveryAngleToTheirEnd)
{
    ManualClock clock;
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(100, 100, 100, 100), &parent);
    view->setPerspectiveDistance(200);
    bool done = false;
    // Taken the short way, 1.6π would be a turn of -0.4π; the count below tells the two apart.
    Animation::animate(&parent, {.duration = 0.7, .curve = Animation::linear()},
                       [&] { view->setRotationY(1.6 * M_PI); }, [&](bool finished) { done = finished; });
    EXPECT_DOUBLE_EQ(view->rotationY(), 1.6 * M_PI);
    EXPECT_NEAR(shownTurnAboutY(*view, parent), 0, 1e-9) << "the screen starts from where it was";
    // Counted as shown: through the half turn, not the short way back.
    EXPECT_NEAR(turnedUntilDone(done, clock, [&] { return shownTurnAboutY(*view, parent); }), 1.6 * M_PI, 1e-6);
    EXPECT_DOUBLE_EQ(view->rotationY(), 1.6 * M_PI);
}

TEST(Animation, TurnsAndScalesMoveAsValuesNotAsMatrices)
{
    ManualClock clock;
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(100, 100, 100, 100), &parent);
    // A half turn given as a matrix: never through the zero matrix.
    bool done = false;
    // Larger than any width the view takes, so the first reading replaces it.
    qreal smallest = 1000;
    // Blending the matrix entries from 1 to -1 would pass through 0 halfway and shrink the view to
    // nothing. Turned as an angle, the 100-wide square's bounding box is at no point narrower than
    // 100.
    Animation::animate(&parent, {.duration = 0.3, .curve = Animation::linear()},
                       [&] { view->setTransform(QTransform().rotate(180)); }, [&](bool) { done = true; });
    while (!done) {
        smallest = qMin(smallest, view->convertRect(view->bounds(), &parent).width());
        clock.advance(5);
    }
    EXPECT_GE(smallest, 99);
    // A half turn may read as π or as -π, hence the absolute value.
    EXPECT_NEAR(std::abs(shownAngle(*view, parent)), M_PI, 1e-6);

    // Two turns, counted as they are shown.
    view->setTransform({});
    done = false;
    // The matrix of 4π equals that of no turn, so movement can only come from animating the angle
    // itself.
    Animation::animate(&parent, {.duration = 0.8, .curve = Animation::linear()}, [&] { view->setRotation(4 * M_PI); },
                       [&](bool) { done = true; });
    EXPECT_NEAR(turnedUntilDone(done, clock, [&] { return shownAngle(*view, parent); }), 4 * M_PI, 1e-6);
    EXPECT_DOUBLE_EQ(view->rotation(), 4 * M_PI);

    // A scale from 1 to a tenth shrinks steadily.
    done = false;
    qreal previous = 100;
    bool steady = true;
    Animation::animate(&parent, 0.2, [&] { view->setScale(0.1); }, [&](bool) { done = true; });
    while (!done) {
        const qreal width = view->convertRect(view->bounds(), &parent).width();
        // The small allowance keeps rounding from counting as growth.
        steady = steady && width <= previous + 1e-6;
        previous = width;
        clock.advance(5);
    }
    EXPECT_TRUE(steady);
    EXPECT_NEAR(view->convertRect(view->bounds(), &parent).width(), 10, 1e-6);
}

TEST(Animation, TimingCurvesShapeTheMovement)
{
    struct Curve {
        const char *name;
        QEasingCurve curve;
        qreal atQuarter;  // progress shown a quarter of the way in
    } curves[] = {
        {"linear", Animation::linear(), 0.25},
        {"ease-in", Animation::easeIn(), 0.093},
        {"ease-out", Animation::easeOut(), 0.378},
        {"ease-in-out", Animation::easeInOut(), 0.129},
        {"cubic Bézier", Animation::cubicBezier(0.25, 0.1, 0.25, 1), 0.409},
    };
    for (const Curve &c : curves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.valueForProgress(0), 0, 1e-3);
        // The curves are told apart by their value at a quarter of the time, since they agree at
        // both ends.
        EXPECT_NEAR(c.curve.valueForProgress(0.25), c.atQuarter, 0.01);
        EXPECT_NEAR(c.curve.valueForProgress(1), 1, 1e-3);
    }

    // The curve given is the one the screen follows.
    ManualClock clock;
    View parent(QRectF(0, 0, 300, 300));
    auto *fast = new View(QRectF(0, 0, 10, 10), &parent);
    auto *slow = new View(QRectF(0, 20, 10, 10), &parent);
    // Two views travel the same 100 points in the same second, so only their curves can set them
    // apart.
    Animation::animate(&parent, {.duration = 1, .curve = Animation::cubicBezier(0, 1, 0, 1)},
                       [&] { fast->setFrame(QRectF(100, 0, 10, 10)); });
    Animation::animate(&parent, {.duration = 1, .curve = Animation::easeIn()},
                       [&] { slow->setFrame(QRectF(100, 20, 10, 10)); });
    // On a frame, where the screen is exactly on the curve.
    const qint64 shownMs = 9 * TimelineAnimation::frameInterval();
    clock.advance(shownMs);
    // The duration is 1 s, so the time in seconds is the progress put into the curve, and 100
    // times the result is the distance travelled.
    EXPECT_NEAR(fast->convertPoint(QPointF(0, 0), &parent).x(),
                100 * Animation::cubicBezier(0, 1, 0, 1).valueForProgress(shownMs / 1000.0), 0.5);
    EXPECT_NEAR(slow->convertPoint(QPointF(0, 0), &parent).x(),
                100 * Animation::easeIn().valueForProgress(shownMs / 1000.0), 0.5);
}

TEST(Animation, StartedRunsAfterTheDelayAndCallbacksGoWithTheirContext)
{
    ManualClock clock;
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    // With a 100 ms delay and 200 ms of movement, 50 falls inside the delay and 200 in the middle
    // of the movement.
    struct Case {
        const char *name;
        int destroyAfterMs;  // -1: the context stays
        bool started, completed;
    } cases[] = {
        {"context stays", -1, true, true},
        {"context goes during the delay", 50, false, false},
        {"context goes while the views move", 200, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *context = new QObject;
        // Becomes null when the case deletes the context, so the delete at the end of the loop
        // frees it only if it is still there.
        QPointer<QObject> guard = context;
        bool started = false, completed = false;
        Animation::Options options{.duration = 0.2, .delay = 0.1};
        // Runs when the delay is over but before the view has moved, hence the check for its old
        // position.
        options.started = [&] {
            started = true;
            EXPECT_EQ(view->convertPoint(QPointF(0, 0), &parent), QPointF(0, 0));
        };
        Animation::animate(context, options, [&] { view->setFrame(QRectF(50, 0, 10, 10)); },
                           [&](bool) { completed = true; });
        EXPECT_FALSE(started);
        if (c.destroyAfterMs >= 0) {
            clock.advance(c.destroyAfterMs);
            delete context;
        }
        // The views end where they were sent, whatever became of the context.
        clock.advance(300 - qMax(0, c.destroyAfterMs));
        // The clock stands at 300 ms in each case, whether or not it paused to delete the context.
        EXPECT_EQ(view->convertPoint(QPointF(0, 0), &parent), QPointF(50, 0));
        // A little extra time, so that a callback arriving late would be seen too.
        clock.advance(50);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(completed, c.completed);
        delete guard;
        view->setFrame(QRectF(0, 0, 10, 10));
    }

    // Instant mode runs both before animate() returns, while the context lives.
    Animation::setInstant(true);
    int calls = 0;
    // With no changes to animate, both callbacks still run, the start and the completion adding
    // one call each.
    Animation::animate(&parent, {.duration = 1, .delay = 1, .started = [&] { ++calls; }}, {}, [&](bool) { ++calls; });
    EXPECT_EQ(calls, 2);
    Animation::setInstant(false);
}

TEST(Animation, ALongAnimationFollowsTheHeldClock)
{
    ManualClock clock;
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    bool done = false;
    Animation::animate(&parent, {.duration = 5.5, .curve = Animation::cubicBezier(0.5, 0, 0.5, 1)},
                       [&] { view->setFrame(QRectF(200, 0, 10, 10)); }, [&](bool finished) { done = finished; });
    // Half of 5.5 s. The curve is symmetric, so half the time is also half the way: 100 of 200.
    clock.advance(2750);
    EXPECT_NEAR(view->geometry().x(), 100, 1);
    // Reaches 6 s, half a second past the end.
    clock.advance(3250);
    EXPECT_TRUE(done);
    EXPECT_EQ(view->geometry().x(), 200);
}

TEST(Animation, OnTheRealClockFramesComeAtTheDisplayRate)
{
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    bool done = false;
    QElapsedTimer elapsed;
    elapsed.start();
    Animation::animate(&parent, {.duration = 0.3, .curve = Animation::linear()},
                       [&] { view->setFrame(QRectF(300, 0, 10, 10)); }, [&](bool) { done = true; });
    // A set keeps each position once, so its size counts the distinct frames seen however often
    // the loop looks.
    std::set<int> shown;
    // The 2 s limit keeps an animation that doesn't finish from hanging the test.
    while (!done && elapsed.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        shown.insert(view->geometry().x());
    }
    ASSERT_TRUE(done);
    EXPECT_GE(elapsed.elapsed(), 299);  // timers count whole milliseconds
    // At 60 frames a second, 18 frames; a busy machine drops some.
    EXPECT_GE(shown.size(), 6u);
    EXPECT_EQ(view->geometry().x(), 300);
}

namespace {

// A coin that turns in half-turns of 0.43 s until its claim is accepted,
// then makes a last turn to 1.6 turns' angle in 0.7 s and opens; it shows
// selected 0.16 s after the tap. Times are milliseconds after the tap.
class Coin {
public:
    // The face belongs to the parent view and the clock is held by reference, so both have to
    // outlive the coin.
    Coin(View &parent, const ManualClock &clock)
        : m_face(new View(QRectF(100, 100, 100, 100), &parent)), m_clock(clock), m_tappedAt(clock.nowMs())
    {
    }

    void tap()
    {
        halfTurn();
        // The selection runs on the same view as the turn but changes another property, so neither
        // takes over the other.
        Animation::Options select{.delay = 0.16};
        select.started = [this] { selectedAt = elapsed(); };
        Animation::animate(m_face, select, [this] { m_face->setBackgroundColor(Qt::yellow); });
    }
    void accept() { m_accepted = true; }
    const View &face() const { return *m_face; }

    // Here and below, -1 means that it hasn't happened yet.
    qint64 selectedAt = -1;
    std::vector<qint64> halfTurnsEnded;
    qint64 lastTurnStartedAt = -1;
    qint64 openedAt = -1;

private:
    qint64 elapsed() const { return m_clock.nowMs() - m_tappedAt; }

    void halfTurn()
    {
        // Set directly, without animation. Left at π, the next half-turn would go from π to π and
        // show no movement.
        m_face->setRotation(0);
        Animation::animate(m_face, {.duration = 0.43, .curve = Animation::linear()},
                           [this] { m_face->setRotation(M_PI); }, [this](bool) {
                               halfTurnsEnded.push_back(elapsed());
                               // The only place where the acceptance is looked at: a reply in
                               // mid-turn waits for that half-turn to end.
                               m_accepted ? lastTurn() : halfTurn();
                           });
    }

    // Goes on from the π where the last half-turn stopped, so 0.6π remains to be turned in 0.7 s.
    void lastTurn()
    {
        Animation::Options options{.duration = 0.7, .curve = Animation::linear()};
        options.started = [this] { lastTurnStartedAt = elapsed(); };
        Animation::animate(m_face, options, [this] { m_face->setRotation(1.6 * M_PI); },
                           [this](bool) { openedAt = elapsed(); });
    }

    View *m_face;
    const ManualClock &m_clock;
    qint64 m_tappedAt;
    bool m_accepted = false;
};

}  // namespace

TEST(Animation, ChainedTurnsWaitForAReplyAndTheLastStartsWhenAHalfTurnEnds)
{
    struct Case {
        const char *name;
        // A reply at 1000 ms falls into the third half-turn, from 860 to 1290, so the last turn
        // starts at 1290.
        int replyAfterMs;
        std::vector<qint64> halfTurnsEnded;
        qint64 lastTurnStartsAt;
    } cases[] = {
        {"accepted during the first half-turn", 200, {430}, 430},
        {"accepted after 1 s", 1000, {430, 860, 1290}, 1290},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        View parent(QRectF(0, 0, 300, 300));
        Coin coin(parent, clock);
        coin.tap();
        // Delivered by the held clock as well, in order with the animations' own events.
        dispatch::mainAfter(c.replyAfterMs, &parent, [&] { coin.accept(); });

        clock.advance(159);
        EXPECT_EQ(coin.selectedAt, -1);
        clock.advance(1);
        EXPECT_EQ(coin.selectedAt, 160);
        // 160 ms have passed, so this stops one millisecond before the last turn: 160 + 269 = 429
        // in the first case.
        clock.advance(c.lastTurnStartsAt - 161);
        EXPECT_EQ(coin.lastTurnStartedAt, -1);
        clock.advance(1);
        EXPECT_EQ(coin.halfTurnsEnded, c.halfTurnsEnded);
        EXPECT_EQ(coin.lastTurnStartedAt, c.lastTurnStartsAt);
        // Halfway through the last turn: from a half turn to 1.6 turns' angle.
        clock.advance(350);
        // Half of the remaining 0.6π added to π gives 1.3π. The remainder is needed because
        // shownAngle() reports that as -0.7π; the tolerance allows for a frame drawn slightly
        // earlier.
        EXPECT_NEAR(std::remainder(shownAngle(coin.face(), parent) - 1.3 * M_PI, 2 * M_PI), 0, 0.06);
        // With the 350 before it this makes 699 of 700 ms, so the coin must not be open yet.
        clock.advance(349);
        EXPECT_EQ(coin.openedAt, -1);
        clock.advance(1);
        EXPECT_EQ(coin.openedAt, c.lastTurnStartsAt + 700);
        EXPECT_NEAR(std::remainder(shownAngle(coin.face(), parent) - 1.6 * M_PI, 2 * M_PI), 0, 1e-6);
        // Unchanged since the last turn began: no further half-turn was started alongside it.
        EXPECT_EQ(coin.halfTurnsEnded, c.halfTurnsEnded);
    }
}
