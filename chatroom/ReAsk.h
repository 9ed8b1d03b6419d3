#pragma once
#include "platform/core/TimerQueue.h"

#include <functional>

// A request that is asked again after a pause while it fails, one ask at a
// time: a new failure replaces the ask still waiting. The first failure of a
// run is told; the failures that follow it are not, until an answer ends the run.
class ReAsk {
public:
    static constexpr qint64 delayMs = 12000;

    ReAsk() = default;
    ~ReAsk() { cancel(); }
    ReAsk(const ReAsk &) = delete;
    ReAsk &operator=(const ReAsk &) = delete;

    // After a failure: `tell` runs if it is the first of its run; `ask` runs after the pause.
    void failed(std::function<void()> ask, const std::function<void()> &tell);
    // The request was answered: nothing is asked again, and the next failure is told again.
    void answered()
    {
        cancel();
        m_told = false;
    }
    // The ask still waiting does not run.
    void cancel();
    bool waiting() const { return m_timer != 0; }

private:
    TimerQueue::Id m_timer = 0;
    bool m_told = false;
};
