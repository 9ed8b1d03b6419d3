/*
 * Replaces setenv, unsetenv and putenv with versions that leave the array a reader may be walking
 * as it is. A change takes environmentLock and goes through publish, which copies the kept entries
 * into a new array, retires the old one and swaps environ. The lock keeps two writers from copying
 * the same array and losing one change.
 */
#include "tests/support/SafeEnvironment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

extern char **environ;

namespace {

std::mutex &environmentLock()
{
    // Made on first use, since the environment can be changed before this file's globals are
    // constructed.
    static std::mutex lock;
    return lock;
}

// Arrays and entries replaced: still read by whoever was walking them, and
// still reachable for a leak checker.
std::vector<void *> &retired()
{
    static std::vector<void *> blocks;
    return blocks;
}

size_t entryCount(char **entries)
{
    size_t count = 0;
    while (entries && entries[count])
        ++count;
    return count;
}

bool names(const char *entry, const char *name, size_t length)
{
    // The '=' test keeps PATH from matching an entry for PATHS; the equal prefix before it means
    // entry[length] is still inside the string.
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

bool validName(const char *name)
{
    return name && *name && !std::strchr(name, '=');
}

// `entry` in place of the entries named `name` (none: removed), in a new array.
void publish(const char *name, size_t length, char *entry)
{
    char **old = environ;
    const size_t count = entryCount(old);
    auto **fresh = static_cast<char **>(std::malloc((count + 2) * sizeof(char *)));
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!names(old[i], name, length))
            fresh[kept++] = old[i];
    }
    if (entry)
        fresh[kept++] = entry;
    fresh[kept] = nullptr;
    retired().push_back(old);
    // Stored last and with release order, so that the array is filled before another thread can
    // see it.
    __atomic_store_n(&environ, fresh, __ATOMIC_RELEASE);
}

}  // namespace

void safe_environment::install()
{
    std::lock_guard guard(environmentLock());
    retired().reserve(64);
}

extern "C" int setenv(const char *name, const char *value, int overwrite)
{
    if (!validName(name)) {
        errno = EINVAL;
        return -1;
    }
    std::lock_guard guard(environmentLock());
    const size_t length = std::strlen(name);
    if (!overwrite) {
        for (char **entry = environ; entry && *entry; ++entry)
            if (names(*entry, name, length))
                return 0;
    }
    const size_t valueLength = value ? std::strlen(value) : 0;
    // The 2 is for '=' and the closing null: name A with value 12 takes 1 + 2 + 2 = 5 bytes.
    auto *entry = static_cast<char *>(std::malloc(length + valueLength + 2));
    std::memcpy(entry, name, length);
    entry[length] = '=';
    if (value)
        std::memcpy(entry + length + 1, value, valueLength);
    entry[length + 1 + valueLength] = '\0';
    publish(name, length, entry);
    return 0;
}

extern "C" int unsetenv(const char *name)
{
    if (!validName(name)) {
        errno = EINVAL;
        return -1;
    }
    std::lock_guard guard(environmentLock());
    publish(name, std::strlen(name), nullptr);
    return 0;
}

extern "C" int putenv(char *string)
{
    const char *equals = string ? std::strchr(string, '=') : nullptr;
    // A string without '=' removes that name. unsetenv takes the lock itself, so it is called
    // before the guard below: the mutex is not recursive.
    if (!equals)
        return string ? unsetenv(string) : 0;
    std::lock_guard guard(environmentLock());
    // The caller's string itself becomes the entry, so it must outlive its place in the
    // environment.
    publish(string, size_t(equals - string), string);
    return 0;
}
