#include "platform/core/Gcrypt.h"

#include <mutex>

namespace Gcrypt {
namespace {

// The secret store's encrypted session keeps its key exchange in the
// library's secure memory, which is set up only before initialisation ends.
constexpr int secureMemoryBytes = 16384;

bool start(Functions &library)
{
    if (!library.library.loaded() || !library.gcry_check_version(GCRYPT_VERSION))
        return false;
    // Without the right to lock memory the pool is used unlocked; the
    // library would say so on stderr at every start.
    library.gcry_control(GCRYCTL_DISABLE_SECMEM_WARN);
    library.gcry_control(GCRYCTL_INIT_SECMEM, secureMemoryBytes, 0);
    library.gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
}

}  // namespace

Functions *started()
{
    static Functions library;
    static std::once_flag once;
    static bool usable = false;
    std::call_once(once, [] { usable = start(library); });
    return usable ? &library : nullptr;
}

}  // namespace Gcrypt
