#include "platform/net/NetworkAccess.h"

#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThreadStorage>

namespace NetworkAccess {

QNetworkAccessManager &forThisThread()
{
    if (dispatch::isMainThread()) {
        // A child of the application: one left running after it keeps a
        // network thread alive while the process ends.
        static QPointer<QNetworkAccessManager> main;
        if (!main)
            main = new QNetworkAccessManager(QCoreApplication::instance());
        return *main;
    }
    // Deleted when its thread finishes, before QThread::wait returns.
    static QThreadStorage<QNetworkAccessManager *> own;
    if (!own.hasLocalData())
        own.setLocalData(new QNetworkAccessManager);
    return *own.localData();
}

}  // namespace NetworkAccess
