#pragma once
#include <QObject>
#include <QString>

// Parts of the platform kept in modules of their own, loaded when first used
// so that start-up maps none of their libraries.
namespace PluginModule {

// The entry object of the module file `path`, loaded at the first call and
// never unloaded; null when it cannot be loaded, with `reason` ("The <what>
// module cannot be loaded: ...") logged once and filled in.
QObject *load(const QString &path, const QString &what, QString &reason);

}  // namespace PluginModule
