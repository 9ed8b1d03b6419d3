#include "platform/core/LazyLibrary.h"

#include <QHash>
#include <QMutex>

// The address sanitizer's runtime refuses deep binding (GCC and clang tell of it differently).
#if defined(__SANITIZE_ADDRESS__)
#define TAVORAN_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVORAN_ADDRESS_SANITIZER
#endif
#endif

namespace {

QMutex substitutesMutex;

QHash<QString, QString> &substitutes()
{
    static QHash<QString, QString> names;
    return names;
}

QString libraryName(const char *name)
{
    QMutexLocker lock(&substitutesMutex);
    const QString given = QString::fromLatin1(name);
    return substitutes().value(given, given);
}

}  // namespace

void LazyLibrary::substituteForTesting(const char *name, const char *replacement)
{
    QMutexLocker lock(&substitutesMutex);
    substitutes().insert(QString::fromLatin1(name), QString::fromLatin1(replacement));
}

LazyLibrary::LazyLibrary(const char *name, int version) : m_library(libraryName(name), version)
{
    // The library's references to its own functions are looked up in it
    // first, not after every library the program has loaded: that search
    // was most of the time a large library (libcrypto) took to load.
#ifndef TAVORAN_ADDRESS_SANITIZER
    m_library.setLoadHints(QLibrary::DeepBindHint);
#endif
    // Never unloaded: the functions stay in use until the process ends.
    m_loaded = m_library.load();
    if (!m_loaded)
        qWarning("the library %s cannot be loaded: %s", name, qPrintable(m_library.errorString()));
}

QFunctionPointer LazyLibrary::address(const char *symbol)
{
    if (!m_library.isLoaded())
        return nullptr;
    const QFunctionPointer found = m_library.resolve(symbol);
    if (!found) {
        qWarning("%s has no function %s", qPrintable(m_library.fileName()), symbol);
        m_loaded = false;
    }
    return found;
}
