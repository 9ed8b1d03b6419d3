#include "tests/support/TestSupport.h"

#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "platform/core/UserDefaults.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QThreadPool>

#include <memory>

namespace testing_support {

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
}

int requestsUnderWay()
{
    // A reply turns finished just before its finished() signal runs the code that asked.
    int underWay = 0;
    for (const auto *manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager *>(Qt::FindDirectChildrenOnly))
        for (const QNetworkReply *reply : manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly))
            underWay += reply->isFinished() ? 0 : 1;
    return underWay;
}

bool waitForQueuedWork(int timeoutMs)
{
    // Queued calls run in the order they were posted.
    const auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return waitUntil([ran] { return *ran; }, timeoutMs);
}

namespace {

// Counts the calls queued on the application object (the main queue's work)
// that the main thread has run.
class MainQueueCalls : public QObject {
public:
    static int ran()
    {
        static MainQueueCalls *calls = [] {
            auto *counter = new MainQueueCalls(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(counter);
            return counter;
        }();
        return calls->m_ran;
    }

private:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::MetaCall)
            ++m_ran;
        return false;
    }

    int m_ran = 0;
};

}  // namespace

bool waitUntilAnswered(int timeoutMs)
{
    // A reply may be read on the global queue before it is applied.
    const auto settled = [] { return requestsAnswered() && QThreadPool::globalInstance()->activeThreadCount() == 0; };
    const QDeadlineTimer deadline(timeoutMs);
    while (waitUntil(settled, int(deadline.remainingTime()))) {
        const int before = MainQueueCalls::ran();
        if (!waitForQueuedWork(int(deadline.remainingTime())))
            return false;
        // Settled before a turn that ran only the marker: no work was left to
        // apply, and none was started that could post more.
        if (MainQueueCalls::ran() - before == 1 && settled())
            return true;
    }
    return false;
}

QString dataFolder() { return AppDataFolder::path(); }

void clearStoredState()
{
    QDir dir(AppDataFolder::path());
    dir.removeRecursively();
    QDir().mkpath(AppDataFolder::path());
    UserDefaults::standard().reload();
    // Items filed under a service of their own from now on: none is found.
    static int cleared = 0;
    const QString service = Keychain::service();
    Keychain::setService(service.left(service.indexOf(QStringLiteral("+cleared"))) + QStringLiteral("+cleared%1").arg(++cleared));
}

}  // namespace testing_support

QByteArray testing_support::pngBytes(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
