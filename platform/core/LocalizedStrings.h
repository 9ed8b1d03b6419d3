#pragma once
#include <QString>

// The app's string table by key (":/data/Localizable.plist", a dictionary of
// texts). Any thread.
namespace LocalizedStrings {

// The table's text for `key`; the key itself when the table has no text for it.
QString text(const QString &key);
// Reads the table from another file from now on (tests); an empty path puts the app's back.
void setTableFile(const QString &path);

}  // namespace LocalizedStrings
