#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// The app's own caches folder, apart from the data folder: what is kept here
// can be fetched or made again, and the member may clear it. Tests point it at
// a temporary folder.
//
// An empty path, a symbolic link, the user's home folder, the user's cache
// root or a folder that holds either of them is refused: nothing in it is
// listed, made or removed.
namespace AppCachesFolder {

struct Entry {
    QString name;
    // What the file system reports for the entry itself: a folder's own entry,
    // not its contents; a symbolic link's own size; 0 when it cannot be read.
    qint64 size = 0;
    // What the entry takes: for a folder the sizes of every entry it holds,
    // at any depth (a link by its own size, never followed); else `size`.
    qint64 contentSize = 0;
};

QString path();
void setPath(const QString &folder);
// The full path of the sub-folder `name`, made (owner-only) when missing;
// empty when the folder is refused or cannot be made.
QString subfolder(const QString &name);
// The entries directly inside the folder, hidden ones too, by name.
QList<Entry> entries();
// Removes the entry `name` directly inside the folder, a folder with everything
// in it. A symbolic link is removed itself, never what it points to. False when
// the folder or the name is refused, or something could not be removed.
bool remove(const QString &name);

}  // namespace AppCachesFolder
