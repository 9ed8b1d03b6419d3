#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>

// Watches the application of a child process that bench_startup times: once
// a widget has painted, the first frame (a window that its views cover paints
// nothing itself), writes "painted <ms>\n" with the CPU time the process has
// used so far (every thread's, those already ended included), read before
// anything queued after that paint runs, and stays a while so that the bench
// can read its memory once it has settled before it stops it.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QCoreApplication &app) : m_app(app) { app.installEventFilter(this); }

    static constexpr const char *line = "painted ";
    // How long after its first frame a child is taken to have settled: the
    // work deferred past the first frame has run.
    static constexpr int settleMs = 5000;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            m_app.removeEventFilter(this);
            // After this paint has finished.
            QTimer::singleShot(0, [] {
                timespec used{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
                std::printf("%s%.3f\n", line, used.tv_sec * 1e3 + used.tv_nsec / 1e6);
                std::fflush(stdout);
                QTimer::singleShot(2 * settleMs, [] { QCoreApplication::exit(0); });
            });
        }
        return false;
    }

private:
    QCoreApplication &m_app;
};
