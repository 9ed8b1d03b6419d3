#pragma once
#include "platform/core/TimerQueue.h"

#include <QObject>
#include <functional>

// Main queue = the Qt main thread, global queue = the global QThreadPool.
// Delayed work and timers fall due on the timer queue, so a test that holds
// the clock (ManualClock) moves them by moving time.
namespace dispatch {

void mainAsync(std::function<void()> work);
void globalAsync(std::function<void()> work);
// Runs `work` on the main thread after `ms` milliseconds, unless `context`
// is destroyed first (a null context runs nothing). Any thread.
void mainAfter(int ms, QObject *context, std::function<void()> work);
bool isMainThread();

}  // namespace dispatch

// A one-shot or repeating timer whose handler runs on the main thread.
// Stops when destroyed; the owner keeps it as long as it should tick.
// Main thread only.
class DispatchTimer : public QObject {
    Q_OBJECT
public:
    DispatchTimer(int intervalMs, bool repeats, std::function<void()> handler,
                  QObject *parent = nullptr);
    ~DispatchTimer() override;
    // (Re)starts: the first tick comes one interval from now.
    void start();
    void stop();
    bool isActive() const { return m_id != 0; }
    int interval() const { return m_intervalMs; }

private:
    void tick();

    int m_intervalMs;
    bool m_repeats;
    TimerQueue::Id m_id = 0;
    std::function<void()> m_handler;
};
