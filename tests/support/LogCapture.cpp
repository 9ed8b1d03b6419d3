/*
 * Puts a message handler in place for the life of a LogCapture and files what it receives into
 * lists shared by the process. Messages are not passed on to the previous handler, which the
 * destructor puts back.
 */
#include "tests/support/LogCapture.h"

#include "platform/core/Dispatch.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex capturedMutex;
QStringList captured;
QStringList capturedOnMain;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    const QMutexLocker lock(&capturedMutex);
    captured << message;
    if (dispatch::isMainThread())
        capturedOnMain << message;
}

}  // namespace

LogCapture::LogCapture()
{
    const QMutexLocker lock(&capturedMutex);
    // The lists outlive a capture, so a new one empties what the last left.
    captured.clear();
    capturedOnMain.clear();
    m_previous = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture() { qInstallMessageHandler(m_previous); }

QStringList LogCapture::lines() const
{
    const QMutexLocker lock(&capturedMutex);
    return captured;
}

QStringList LogCapture::mainThreadLines() const
{
    const QMutexLocker lock(&capturedMutex);
    return capturedOnMain;
}
