#pragma once
#include <QString>

// The general pasteboard's text: the system clipboard. Main thread.
namespace Pasteboard {

QString string();
// Puts `text` on the pasteboard as it stands; an empty text empties it.
void setString(const QString &text);

}  // namespace Pasteboard
