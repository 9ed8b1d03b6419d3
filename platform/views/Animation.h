#pragma once
#include <QEasingCurve>
#include <QObject>
#include <functional>

// Block animations of views: `changes` sets frames, alphas, background
// colours, translations, scales and rotations; each change shows at once in
// the model (the getters return the new values) and the screen moves to it
// over the duration, along the timing curve, each property as its own
// value. `started` runs when the screen starts moving (after the delay);
// `completion` runs once, at the end, with finished = false when a later
// animation or a direct change of the same property took over. Both are
// dropped when `context` is destroyed first; the views still move to the
// end. A new animation of a property takes over from where it is shown.
//
// Delays and durations run on the timer queue's timeline (TimelineAnimation):
// frames at the display's rate in real time, and only as a test moves a
// held clock (ManualClock).
//
// Instant mode (for tests): every animation applies its changes and runs
// started and completion before animate() returns, ignoring duration and delay.
namespace Animation {

using Changes = std::function<void()>;
using Started = std::function<void()>;
using Completion = std::function<void(bool finished)>;

// Timing curves: cubic Béziers from (0, 0) to (1, 1) with the control
// points (x1, y1) and (x2, y2); x1 and x2 lie in [0, 1].
QEasingCurve linear();
QEasingCurve easeIn();
QEasingCurve easeOut();
QEasingCurve easeInOut();
QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2);
// The keyboard's own curve: quick to start, long to settle.
QEasingCurve keyboard();
// The curve of an animation-curve value, as the keyboard notifications
// carry it: 0 ease-in-out, 1 ease-in, 2 ease-out, 3 linear, 7 the
// keyboard's own; any other value gives ease-in-out.
QEasingCurve curveForValue(int value);

struct Options {
    double duration = 0;  // seconds
    double delay = 0;     // seconds
    QEasingCurve curve = easeInOut();
    Started started;
};

void animate(QObject *context, double durationSec, Changes changes, Completion completion = {});
void animate(QObject *context, const Options &options, Changes changes, Completion completion = {});

void setInstant(bool instant);
bool isInstant();

}  // namespace Animation
