#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>

// Installed on a widget of a child process that bench_startup times: once
// the widget has painted, writes "painted", and stays a while so that the
// bench can read its memory before it stops it.
class FirstPaint : public QObject {
public:
    static constexpr const char *line = "painted\n";

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After this paint has finished.
            QTimer::singleShot(0, [] {
                std::fputs(line, stdout);
                std::fflush(stdout);
                QTimer::singleShot(5000, [] { QCoreApplication::exit(0); });
            });
        }
        return false;
    }
};
