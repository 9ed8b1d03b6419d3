/*
 * Holds the timer queue's timeline and points Clock at it, so one advance() moves both.
 */
#include "platform/core/ManualClock.h"

#include "platform/core/Clock.h"
#include "platform/core/TimerQueue.h"

ManualClock::ManualClock(qint64 startMs) : m_startMs(startMs)
{
    TimerQueue::setManual(true);
    // Read after the hold, so the difference starts at zero: with startMs 1000, advance(500) gives
    // nowMs() 1500.
    m_timelineStart = TimerQueue::now();
    Clock::setSource([startMs, timelineStart = m_timelineStart] { return startMs + TimerQueue::now() - timelineStart; });
}

ManualClock::~ManualClock()
{
    Clock::setSource({});
    TimerQueue::setManual(false);
}

void ManualClock::advance(qint64 ms) { TimerQueue::advance(ms); }

void ManualClock::setLateness(qint64 ms) { TimerQueue::setLateness(ms); }

qint64 ManualClock::nowMs() const { return m_startMs + TimerQueue::now() - m_timelineStart; }
