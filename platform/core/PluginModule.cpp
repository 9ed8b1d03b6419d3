#include "platform/core/PluginModule.h"

#include <QPluginLoader>

QObject *PluginModule::load(const QString &path, const QString &what, QString &reason)
{
    // Loaders are never destroyed: a module's libraries stay mapped until the process ends.
    auto *loader = new QPluginLoader(path);
    if (QObject *entry = loader->instance())
        return entry;
    reason = QStringLiteral("The %1 module cannot be loaded: %2").arg(what, loader->errorString());
    qCritical("%s", qPrintable(reason));
    return nullptr;
}
