#pragma once
#include <QLibrary>
#include <QString>

// A C library loaded when it is first used instead of by the program loader,
// so that start-up maps none of it, and its functions by name. A library that
// cannot be loaded, or lacks a function asked of it, is logged with the reason
// and reported by loaded(): its functions are then null, and the caller takes
// its own failure path instead of calling them.
class LazyLibrary {
public:
    // `name` without "lib" and suffix ("sqlite3"), and its major version.
    LazyLibrary(const char *name, int version);

    // The library and every function asked of it so far were found.
    bool loaded() const { return m_loaded; }

    template <typename Function>
    Function function(const char *symbol)
    {
        return reinterpret_cast<Function>(address(symbol));
    }

    template <typename Type>
    Type *variable(const char *symbol)
    {
        return reinterpret_cast<Type *>(address(symbol));
    }

    // Tests: the library `name` is looked for as `replacement`, a name that
    // may not exist, by every LazyLibrary made from now on.
    static void substituteForTesting(const char *name, const char *replacement);

private:
    QFunctionPointer address(const char *symbol);

    QLibrary m_library;
    bool m_loaded = false;
};

// A member of a library's function table: `name` from `library`, typed as
// the library's header declares it.
#define TAVORAN_LAZY_FUNCTION(library, name) decltype(&::name) name = (library).function<decltype(&::name)>(#name);
