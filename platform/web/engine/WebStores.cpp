#include "platform/web/engine/WebStores.h"

#include <QHash>
#include <QWebEngineProfile>

QWebEngineProfile *webStoreNamed(const QString &name)
{
    if (name.isEmpty())
        return QWebEngineProfile::defaultProfile();
    // Off the record: nothing is written to disk. Kept until the engine shuts down.
    static QHash<QString, QWebEngineProfile *> stores;
    QWebEngineProfile *&store = stores[name];
    if (!store)
        store = new QWebEngineProfile(QWebEngineProfile::defaultProfile());
    return store;
}
