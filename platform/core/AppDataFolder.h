#pragma once
#include <QString>

// The folder of the app's own files (defaults, archives, local stores).
// Tests point it at a temporary folder before anything is stored.
namespace AppDataFolder {

QString path();
void setPath(const QString &folder);
// Full path of `name` inside the folder; the folder is made owner-only (0700)
// whether it is new or was there already.
QString file(const QString &name);
// Writes `bytes` to `name` atomically, readable by the owner only.
bool writeAtomically(const QString &name, const QByteArray &bytes);

}  // namespace AppDataFolder
