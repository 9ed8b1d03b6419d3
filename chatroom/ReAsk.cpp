/*
 * Keeps at most one timer pending: each failure cancels the waiting ask before scheduling its own,
 * and destroying the object cancels it too.
 */
#include "chatroom/ReAsk.h"

#include <utility>

void ReAsk::failed(std::function<void()> ask, const std::function<void()> &tell)
{
    cancel();
    if (!std::exchange(m_told, true) && tell)
        tell();
    m_timer = TimerQueue::schedule(delayMs, 0, [this, ask = std::move(ask)] {
        // Cleared before `ask` runs, so a failure reported from inside `ask` keeps its new timer
        // id.
        m_timer = 0;
        if (ask)
            ask();
    });
}

void ReAsk::cancel() { TimerQueue::cancel(std::exchange(m_timer, 0)); }
