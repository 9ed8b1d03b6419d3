// Feeds arbitrary bytes (see RepeatedInput.h) to the keyed archive reader:
// it never crashes, and whatever it reads it writes back as it read it.
#include "fuzz/RepeatedInput.h"
#include "platform/core/KeyedArchive.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> fields = KeyedArchive::unarchive(repeatedInput(data, size));
    if (!fields)
        return 0;
    const QByteArray written = KeyedArchive::archive(*fields);
    const std::optional<QVariantMap> again = KeyedArchive::unarchive(written);
    if (!again || KeyedArchive::archive(*again) != written)
        __builtin_trap();
    return 0;
}
