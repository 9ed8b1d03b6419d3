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

// The module's entry as `Interface`, loaded at the first call; when it
// cannot be loaded, an `Absent` made with the reason stands in for it.
template <typename Interface, typename Absent>
Interface &entry(const QString &path, const QString &what)
{
    static Interface *const loaded = [&]() -> Interface * {
        QString reason;
        if (auto *module = qobject_cast<Interface *>(load(path, what, reason)))
            return module;
        static Absent absent(reason);
        return &absent;
    }();
    return *loaded;
}

}  // namespace PluginModule
