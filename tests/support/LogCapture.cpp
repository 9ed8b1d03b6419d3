#include "tests/support/LogCapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex capturedMutex;
QStringList captured;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    const QMutexLocker lock(&capturedMutex);
    captured << message;
}

}  // namespace

LogCapture::LogCapture()
{
    const QMutexLocker lock(&capturedMutex);
    captured.clear();
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture() { qInstallMessageHandler(m_previous); }

QStringList LogCapture::lines() const
{
    const QMutexLocker lock(&capturedMutex);
    return captured;
}
