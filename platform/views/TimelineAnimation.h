#pragma once
#include "platform/core/TimerQueue.h"

#include <QEasingCurve>
#include <functional>

// A progress from 0 to 1 over a duration, on the timeline of the timer
// queue: in real time it shows a frame at the display's rate, and while a
// test holds the clock (ManualClock) it moves only as the test moves it.
// Every running animation shows its frames on the same ticks; the last
// frame, at progress 1, comes exactly when the duration is over, and then
// `finished` runs. Main thread only.
class TimelineAnimation {
public:
    using Frame = std::function<void(qreal progress)>;  // along the curve
    using Finished = std::function<void()>;

    TimelineAnimation(Frame frame, Finished finished = {});
    ~TimelineAnimation();  // stops without finishing
    TimelineAnimation(const TimelineAnimation &) = delete;
    TimelineAnimation &operator=(const TimelineAnimation &) = delete;

    void setDuration(qint64 ms) { m_durationMs = qMax<qint64>(0, ms); }
    void setEasingCurve(const QEasingCurve &curve) { m_curve = curve; }
    // From progress 0, shown at once; a running animation starts over.
    void start();
    // No further frames, and no finish.
    void stop();
    bool isRunning() const { return m_end != 0; }

    // Milliseconds between two frames in real time.
    static qint64 frameInterval();

private:
    void showFrame(qint64 now);
    void finish();
    void leaveRunning();

    Frame m_frame;
    Finished m_finished;
    QEasingCurve m_curve{QEasingCurve::Linear};
    qint64 m_durationMs = 0;
    qint64 m_startedAt = 0;
    TimerQueue::Id m_end = 0;
};
