#pragma once
#include "platform/core/TimerQueue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <utility>

// Main queue = the Qt main thread, global queue = the global QThreadPool.
// Delayed work and timers fall due on the timer queue, so a test that holds
// the clock (ManualClock) moves them by moving time.
namespace dispatch {

void mainAsync(std::function<void()> work);
// Runs `work` on the main thread unless `context` has gone by then. Any
// thread; the pointer is taken on the context's own thread.
void mainAsync(QPointer<QObject> context, std::function<void()> work);
void globalAsync(std::function<void()> work);
// Runs `work` on the global queue, then `done` with its result on the main
// thread, unless `context` is destroyed first. Called on the main thread.
template <typename Work, typename Done>
void globalAsync(QObject *context, Work work, Done done);
// Runs `work` on the main thread after `ms` milliseconds, unless `context`
// is destroyed first (a null context runs nothing). Any thread.
void mainAfter(int ms, QObject *context, std::function<void()> work);
// False once the application object has gone.
bool isMainThread();

// A job for a worker: `work`, then `done` with its result on the main thread
// unless `context` has gone. Made on the main thread.
template <typename Work, typename Done>
std::function<void()> thenOnMain(QObject *context, Work work, Done done)
{
    return [guard = QPointer<QObject>(context), work = std::move(work), done = std::move(done)]() mutable {
        mainAsync(guard, [done = std::move(done), result = work()]() mutable { done(std::move(result)); });
    };
}

template <typename Work, typename Done>
void globalAsync(QObject *context, Work work, Done done)
{
    globalAsync(thenOnMain(context, std::move(work), std::move(done)));
}

// Lets `value` go on the global queue: a long list freed there does not hold
// the main thread. `value` is left empty.
template <typename T>
void releaseOffMain(T &value)
{
    globalAsync([released = std::move(value)] {});
    value = T();
}

// A list whose elements are freed on the global queue when it goes: a screen
// that holds a long reply's rows does not hold the main thread as it closes.
template <typename T>
class ListFreedOffMain : public QList<T> {
public:
    ListFreedOffMain() = default;
    ListFreedOffMain(QList<T> list) : QList<T>(std::move(list)) {}
    ListFreedOffMain(const ListFreedOffMain &) = default;
    ListFreedOffMain(ListFreedOffMain &&) = default;
    ListFreedOffMain &operator=(const ListFreedOffMain &) = default;
    ListFreedOffMain &operator=(ListFreedOffMain &&) = default;
    ~ListFreedOffMain()
    {
        if (!this->isEmpty())
            releaseOffMain(static_cast<QList<T> &>(*this));
    }

    // Adds `rows` at the end; an empty list takes them whole, since a long
    // list moved element by element holds the main thread.
    void appendTaking(QList<T> rows)
    {
        if (this->isEmpty())
            static_cast<QList<T> &>(*this) = std::move(rows);
        else
            this->append(std::move(rows));
    }
};

// Runs its jobs one after the other, in the order given, on one thread of
// its own (never the main thread). Destroying it waits for the jobs given,
// and so does the application object as it goes: the jobs of a queue kept
// to the end never run on into the process's exit, where the statics they
// use are destroyed under them.
class SerialQueue {
public:
    SerialQueue();
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void async(std::function<void()> work);
    // Runs `work` on the queue, then `done` with its result on the main
    // thread, unless `context` is destroyed first. Called on the main thread.
    template <typename Work, typename Done>
    void async(QObject *context, Work work, Done done)
    {
        async(thenOnMain(context, std::move(work), std::move(done)));
    }

private:
    QThreadPool m_thread;
};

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
    // Taken at the next start.
    void setInterval(int intervalMs) { m_intervalMs = intervalMs; }

private:
    void tick();

    int m_intervalMs;
    bool m_repeats;
    TimerQueue::Id m_id = 0;
    std::function<void()> m_handler;
};
