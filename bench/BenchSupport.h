#pragma once
#include "platform/core/EventDispatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <time.h>

namespace bench {

// The bench's application object (QCoreApplication or QApplication), made
// on the event loop the app runs rather than GLib's.
template <class QtApplication>
class Application : public QtApplication {
public:
    Application(int &argc, char **argv) : QtApplication(onAppsLoop(argc), argv) {}

private:
    static int &onAppsLoop(int &argc)
    {
        EventDispatcher::chooseQtsOwn();
        return argc;
    }
};

// True under `scripts/bench --short`: every bench runs once at a small size,
// to show that it still runs to its end.
inline bool isShort() { return qEnvironmentVariableIntValue("TAVORAN_BENCH_SHORT") == 1; }

// `full`, or `brief` in a short run.
inline int size(int full, int brief) { return isShort() ? brief : full; }

// Runs the event loop until `done`; the milliseconds it took. A bench that
// waits past `seconds` ends with a message naming what it waited for.
inline double waitMs(const char *bench, const char *what, const std::function<bool()> &done, int seconds = 60)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000) {
            std::fprintf(stderr, "%s: gave up after %d s waiting for %s\n", bench, seconds, what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return clock.nsecsElapsed() / 1e6;
}

// Runs the event loop for `ms`, so that the window is shown and settled.
inline void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A pause of the main thread: how long it left a question unanswered, and the
// CPU time the main thread itself spent in its busiest pause (on a loaded
// machine a wall-clock pause also counts time the thread was not running).
struct Pause {
    double wallMs = 0;
    double cpuMs = 0;

    // "144.0 ms (98.1 ms of the main thread's CPU)".
    std::string text() const
    {
        char line[96];
        std::snprintf(line, sizeof line, "%.1f ms (%.1f ms of the main thread's CPU)", wallMs, cpuMs);
        return line;
    }
};

// The main thread's longest pause while it watches: the longest time the
// main thread left a question unanswered, and the most CPU the main thread
// spent while one question stood. A thread of its own posts the main thread
// a question about every millisecond and times each answer; a question
// still open when the pause is read counts up to then, so a turn that holds
// the main thread to the end is counted whole. Made, read and destroyed on
// the main thread.
class Watchdog {
public:
    Watchdog()
    {
        pthread_getcpuclockid(pthread_self(), &m_mainCpuClock);
        m_clock.start();
        m_thread = std::thread([this] { watch(); });
    }
    ~Watchdog() { stop(); }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // Stops watching; the longest pause, the open question's included.
    Pause longest()
    {
        stop();
        std::lock_guard lock(m_mutex);
        if (m_asking)
            count();
        m_asking = false;
        return {m_longestNs / 1e6, m_mostCpuNs / 1e6};
    }

private:
    qint64 mainCpuNs() const
    {
        timespec now{};
        clock_gettime(m_mainCpuClock, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    // Counts the open question up to now; under the lock.
    void count()
    {
        m_longestNs = std::max(m_longestNs, m_clock.nsecsElapsed() - m_askedNs);
        m_mostCpuNs = std::max(m_mostCpuNs, mainCpuNs() - m_askedCpuNs);
    }

    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            if (!m_asking) {
                m_asking = true;
                m_askedNs = m_clock.nsecsElapsed();
                m_askedCpuNs = mainCpuNs();
                QMetaObject::invokeMethod(&m_answerer, [this] { answer(); }, Qt::QueuedConnection);
            } else {
                count();
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(1));
        }
    }

    void answer()
    {
        std::lock_guard lock(m_mutex);
        if (!m_asking)
            return;
        count();
        m_asking = false;
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    QObject m_answerer;  // lives on the main thread, which answers through it
    QElapsedTimer m_clock;
    clockid_t m_mainCpuClock{};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_asking = false;
    qint64 m_askedNs = 0;
    qint64 m_askedCpuNs = 0;
    qint64 m_longestNs = 0;
    qint64 m_mostCpuNs = 0;
    std::thread m_thread;
};

}  // namespace bench
