#include "platform/net/NetworkAccess.h"

#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

#include <memory>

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
    thread_local std::unique_ptr<QNetworkAccessManager> own;
    if (!own)
        own = std::make_unique<QNetworkAccessManager>();
    return *own;
}

}  // namespace NetworkAccess
