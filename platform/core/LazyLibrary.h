#pragma once
#include <QLibrary>

// A C library loaded when it is first used instead of by the program loader,
// so that start-up maps none of it, and its functions by name. The library
// and what is asked of it are installed with the app: one that cannot be found
// ends the program with the reason.
class LazyLibrary {
public:
    // `name` without "lib" and suffix ("sqlite3"), and its major version.
    LazyLibrary(const char *name, int version);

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

private:
    QFunctionPointer address(const char *symbol);

    QLibrary m_library;
};

// A member of a library's function table: `name` from `library`, typed as
// the library's header declares it.
#define TAVORAN_LAZY_FUNCTION(library, name) decltype(&::name) name = (library).function<decltype(&::name)>(#name);
