// Starts the user defaults from an arbitrary file (see RepeatedInput.h): it
// never crashes; the file is read, or set aside and the values start empty.
#include "fuzz/RepeatedInput.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
const QString storedName = QStringLiteral("userdefaults.dat");
const QString asideName = QStringLiteral("userdefaults.dat.corrupt");
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QTemporaryDir folder;
    AppDataFolder::setPath(folder.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = repeatedInput(data, size);
    QFile::remove(AppDataFolder::file(asideName));
    if (!AppDataFolder::writeAtomically(storedName, file))
        __builtin_trap();
    UserDefaults &defaults = UserDefaults::standard();
    defaults.reload();
    const bool found = defaults.contains(QStringLiteral("k"));  // loads the file
    // A file set aside is kept whole, and the values start empty.
    QFile aside(AppDataFolder::file(asideName));
    if (aside.open(QIODevice::ReadOnly) && (found || aside.readAll() != file))
        __builtin_trap();
    return 0;
}
