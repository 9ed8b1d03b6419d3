#include "platform/core/LazyLibrary.h"

LazyLibrary::LazyLibrary(const char *name, int version) : m_library(QString::fromLatin1(name), version)
{
    // The library's references to its own functions are looked up in it
    // first, not after every library the program has loaded: that search
    // was most of the time a large library (libcrypto) took to load. The
    // address sanitizer's runtime refuses deep binding.
#ifndef __SANITIZE_ADDRESS__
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
