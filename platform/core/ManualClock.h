#pragma once
#include <QDateTime>

// Time for tests: it stands still until the test moves it. While one lives,
// Clock reads it and everything on the timer queue follows it: the dispatch
// timers (mainAfter, DispatchTimer) and, above, animations, their delays,
// the long press and scroll glides. A two-minute countdown runs by advancing
// two minutes. Main thread only; one at a time.
class ManualClock {
public:
    explicit ManualClock(qint64 startMs = QDateTime::currentMSecsSinceEpoch());
    ~ManualClock();  // the system clock again; timers still waiting keep their time left
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    // Moves time on, firing the timers that fall due on the way, in order.
    void advance(qint64 ms);
    // Every timer then fires `ms` after it falls due, as on a busy main thread.
    void setLateness(qint64 ms);
    qint64 nowMs() const;

private:
    qint64 m_startMs;
    qint64 m_timelineStart;
};
