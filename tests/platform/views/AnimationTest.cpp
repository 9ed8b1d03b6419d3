#include "platform/views/Animation.h"
#include "platform/views/View.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QtMath>

#include <functional>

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
    // What is on screen: the frame scaled about its centre.
    EXPECT_EQ(view.convertRect(view.bounds(), view.superview()), QRectF(-15, 7.5, 150, 75));
}

}  // namespace

TEST(Animation, InstantModeEndsAtTheTargetAndCompletesOnceBeforeReturning)
{
    Animation::setInstant(true);
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
    int completions = 0;
    bool finished = false;
    Animation::animate(&parent, {.duration = 5.0, .delay = 2.0}, [&] { change(*view, Target{}); }, [&](bool done) {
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
    Animation::animate(&parent, 0.1, [&] { change(*view, Target{}); }, [&](bool done) {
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
    Animation::animate(&parent, 0.3, [&] { view->setAlpha(0); }, [&](bool done) { finished.push_back(done); });
    testing_support::spin(30);
    // Setting the value directly ends the animation of that property.
    view->setAlpha(0.7);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !finished.empty(); }, 2000));
    EXPECT_EQ(finished, std::vector<bool>{false});
    EXPECT_DOUBLE_EQ(view->alpha(), 0.7);
    EXPECT_TRUE(view->isVisibleTo(&parent));

    bool moved = false;
    Animation::animate(&parent, {.duration = 0.05, .delay = 0.2}, [&] { view->setFrame(QRectF(100, 0, 10, 10)); }, [&](bool) { moved = true; });
    testing_support::spin(100);
    EXPECT_EQ(view->geometry().x(), 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return moved; }, 2000));
    EXPECT_EQ(view->geometry().x(), 100);
}

namespace {

// The angle at which the view shows its right-hand edge's midpoint, seen from its centre.
qreal shownAngle(const View &view, const View &parent)
{
    const QPointF centre = view.convertPoint(view.bounds().center(), &parent);
    const QPointF edge = view.convertPoint(QPointF(view.bounds().width(), view.bounds().height() / 2), &parent);
    return std::atan2(edge.y() - centre.y(), edge.x() - centre.x());
}

// The turn about Y a square view with a perspective distance shows, read
// from where its right-hand edge is drawn: its midpoint says the cosine, its
// top corner how near the edge is (the sine).
qreal shownTurnAboutY(const View &view, const View &parent)
{
    const qreal half = view.bounds().width() / 2;
    const QPointF centre = view.convertPoint(view.bounds().center(), &parent);
    const QPointF middle = view.convertPoint(QPointF(2 * half, half), &parent) - centre;
    const QPointF corner = view.convertPoint(QPointF(2 * half, 0), &parent) - centre;
    const qreal w = -half / corner.y();
    return std::atan2((1 - w) * view.perspectiveDistance() / half, middle.x() * w / half);
}

// The angle a running animation turns `shown` through, counted step by
// step until `done`, so that whole turns count.
qreal turnedUntilDone(const bool &done, const std::function<qreal()> &shown)
{
    qreal turned = 0, last = shown();
    while (!done) {
        testing_support::spin(5);
        const qreal now = shown();
        turned += std::remainder(now - last, 2 * M_PI);
        last = now;
    }
    return turned;
}

}  // namespace

TEST(Animation, TurnsAboutAnAxisRunThroughEveryAngleToTheirEnd)
{
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(100, 100, 100, 100), &parent);
    view->setPerspectiveDistance(200);
    bool done = false;
    Animation::animate(&parent, {.duration = 0.7, .curve = Animation::linear()},
                       [&] { view->setRotationY(1.6 * M_PI); }, [&](bool finished) { done = finished; });
    EXPECT_DOUBLE_EQ(view->rotationY(), 1.6 * M_PI);
    EXPECT_NEAR(shownTurnAboutY(*view, parent), 0, 1e-9) << "the screen starts from where it was";
    // Counted as shown: through the half turn, not the short way back.
    EXPECT_NEAR(turnedUntilDone(done, [&] { return shownTurnAboutY(*view, parent); }), 1.6 * M_PI, 1e-6);
    EXPECT_DOUBLE_EQ(view->rotationY(), 1.6 * M_PI);
}

TEST(Animation, TurnsAndScalesMoveAsValuesNotAsMatrices)
{
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(100, 100, 100, 100), &parent);
    // A half turn given as a matrix: never through the zero matrix.
    bool done = false;
    qreal smallest = 1000;
    Animation::animate(&parent, {.duration = 0.3, .curve = Animation::linear()},
                       [&] { view->setTransform(QTransform().rotate(180)); }, [&](bool) { done = true; });
    while (!done) {
        smallest = qMin(smallest, view->convertRect(view->bounds(), &parent).width());
        testing_support::spin(5);
    }
    EXPECT_GE(smallest, 99);
    EXPECT_NEAR(std::abs(shownAngle(*view, parent)), M_PI, 1e-6);

    // Two turns, counted as they are shown.
    view->setTransform({});
    done = false;
    Animation::animate(&parent, {.duration = 0.8, .curve = Animation::linear()}, [&] { view->setRotation(4 * M_PI); },
                       [&](bool) { done = true; });
    EXPECT_NEAR(turnedUntilDone(done, [&] { return shownAngle(*view, parent); }), 4 * M_PI, 1e-6);
    EXPECT_DOUBLE_EQ(view->rotation(), 4 * M_PI);

    // A scale from 1 to a tenth shrinks steadily.
    done = false;
    qreal previous = 100;
    bool steady = true;
    Animation::animate(&parent, 0.2, [&] { view->setScale(0.1); }, [&](bool) { done = true; });
    while (!done) {
        const qreal width = view->convertRect(view->bounds(), &parent).width();
        steady = steady && width <= previous + 1e-6;
        previous = width;
        testing_support::spin(5);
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
        EXPECT_NEAR(c.curve.valueForProgress(0.25), c.atQuarter, 0.01);
        EXPECT_NEAR(c.curve.valueForProgress(1), 1, 1e-3);
    }

    // The curve given is the one the screen follows.
    View parent(QRectF(0, 0, 300, 300));
    auto *fast = new View(QRectF(0, 0, 10, 10), &parent);
    auto *slow = new View(QRectF(0, 20, 10, 10), &parent);
    Animation::animate(&parent, {.duration = 1, .curve = Animation::cubicBezier(0, 1, 0, 1)},
                       [&] { fast->setFrame(QRectF(100, 0, 10, 10)); });
    Animation::animate(&parent, {.duration = 1, .curve = Animation::easeIn()},
                       [&] { slow->setFrame(QRectF(100, 20, 10, 10)); });
    testing_support::spin(150);
    EXPECT_GT(fast->convertPoint(QPointF(0, 0), &parent).x(), 60);
    EXPECT_LT(slow->convertPoint(QPointF(0, 0), &parent).x(), 40);
}

TEST(Animation, StartedRunsAfterTheDelayAndCallbacksGoWithTheirContext)
{
    View parent(QRectF(0, 0, 300, 300));
    auto *view = new View(QRectF(0, 0, 10, 10), &parent);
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
        QPointer<QObject> guard = context;
        bool started = false, completed = false;
        Animation::Options options{.duration = 0.2, .delay = 0.1};
        options.started = [&] {
            started = true;
            EXPECT_EQ(view->convertPoint(QPointF(0, 0), &parent), QPointF(0, 0));
        };
        Animation::animate(context, options, [&] { view->setFrame(QRectF(50, 0, 10, 10)); },
                           [&](bool) { completed = true; });
        EXPECT_FALSE(started);
        if (c.destroyAfterMs >= 0) {
            testing_support::spin(c.destroyAfterMs);
            delete context;
        }
        // The views end where they were sent, whatever became of the context.
        ASSERT_TRUE(testing_support::waitUntil(
            [&] { return view->convertPoint(QPointF(0, 0), &parent) == QPointF(50, 0); }, 2000));
        testing_support::spin(50);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(completed, c.completed);
        delete guard;
        view->setFrame(QRectF(0, 0, 10, 10));
    }

    // Instant mode runs both before animate() returns, while the context lives.
    Animation::setInstant(true);
    int calls = 0;
    Animation::animate(&parent, {.duration = 1, .delay = 1, .started = [&] { ++calls; }}, {}, [&](bool) { ++calls; });
    EXPECT_EQ(calls, 2);
    Animation::setInstant(false);
}
