#pragma once
#include <QString>

// Deployment settings: account keys, ids and secrets the build is supplied
// with. Each has a built-in default; the file "settings.ini" in the app data
// folder or the environment setting TAVORAN_<key> replaces it.
namespace AppSettings {

QString value(const QString &key);

}  // namespace AppSettings
