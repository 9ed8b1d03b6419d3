#pragma once
#include <QStringList>
#include <QtGlobal>

// Collects what the code writes to the log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const;
    // Those written on the main thread.
    QStringList mainThreadLines() const;

private:
    QtMessageHandler m_previous;
};
