#include "platform/core/LazyLibrary.h"

// The address sanitizer's runtime refuses deep binding (GCC and clang tell of it differently).
#if defined(__SANITIZE_ADDRESS__)
#define TAVORAN_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVORAN_ADDRESS_SANITIZER
#endif
#endif

LazyLibrary::LazyLibrary(const char *name, int version) : m_library(QString::fromLatin1(name), version)
{
    // The library's references to its own functions are looked up in it
    // first, not after every library the program has loaded: that search
    // was most of the time a large library (libcrypto) took to load.
#ifndef TAVORAN_ADDRESS_SANITIZER
    m_library.setLoadHints(QLibrary::DeepBindHint);
#endif
    // Never unloaded: the functions stay in use until the process ends.
    if (!m_library.load())
        qFatal("the library %s cannot be loaded: %s", name, qPrintable(m_library.errorString()));
}

QFunctionPointer LazyLibrary::address(const char *symbol)
{
    const QFunctionPointer found = m_library.resolve(symbol);
    if (!found)
        qFatal("%s has no function %s", qPrintable(m_library.fileName()), symbol);
    return found;
}
