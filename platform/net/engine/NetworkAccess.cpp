#include "platform/net/engine/NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <QThreadStorage>

namespace NetworkAccess {

QNetworkAccessManager *ofItsOwn()
{
    // They all go while the application object is still whole: a manager
    // deleted with its children would stop its network thread in the middle
    // of the application's teardown.
    static const bool registered = (qAddPostRoutine([] {
        qDeleteAll(QCoreApplication::instance()->findChildren<QNetworkAccessManager *>(Qt::FindDirectChildrenOnly));
    }), true);
    Q_UNUSED(registered);
    return new QNetworkAccessManager(QCoreApplication::instance());
}

QNetworkAccessManager &forThisThread()
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
        static QPointer<QNetworkAccessManager> main;
        if (!main)
            main = ofItsOwn();
        return *main;
    }
    // Deleted when its thread finishes, before QThread::wait returns.
    static QThreadStorage<QNetworkAccessManager *> own;
    if (!own.hasLocalData())
        own.setLocalData(new QNetworkAccessManager);
    return *own.localData();
}

}  // namespace NetworkAccess
