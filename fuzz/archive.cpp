// Feeds arbitrary bytes (see RepeatedInput.h) to the keyed archive reader:
// it never crashes, and whatever it reads it writes back readable. (Not byte
// for byte: Qt writes an odd date and time back in its own normal form.)
#include "fuzz/RepeatedInput.h"
#include "platform/core/KeyedArchive.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<QVariantMap> fields = KeyedArchive::unarchive(repeatedInput(data, size));
    if (!fields)
        return 0;
    const QByteArray written = KeyedArchive::archive(*fields);
    if (!KeyedArchive::unarchive(written))
        __builtin_trap();
    return 0;
}
