/*
 * Reads and writes the system clipboard's plain text through Qt; an empty text clears the
 * clipboard instead of being stored.
 */
#include "platform/media/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Pasteboard {

QString string() { return QGuiApplication::clipboard()->text(); }

void setString(const QString &text)
{
    if (text.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(text);
}

}  // namespace Pasteboard
