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

bool waitUntilAnswered(int timeoutMs)
{
    // A reply may be read on the global queue before it is applied.
    const auto settled = [] { return requestsAnswered() && QThreadPool::globalInstance()->activeThreadCount() == 0; };
    const QDeadlineTimer deadline(timeoutMs);
    while (waitUntil(settled, int(deadline.remainingTime())) && waitForQueuedWork(int(deadline.remainingTime()))) {
        if (settled())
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
