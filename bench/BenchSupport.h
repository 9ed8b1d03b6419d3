#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bench {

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

}  // namespace bench
