/*
 * Looks texts up in a property list that is read at the first lookup and then kept; one lock
 * guards the file name and the kept map.
 */
#include "platform/core/LocalizedStrings.h"

#include "platform/core/PropertyList.h"

#include <QMutex>
#include <QMutexLocker>
#include <QVariantMap>

#include <optional>

namespace {

const QString appTable = QStringLiteral(":/data/Localizable.plist");

struct Table {
    QMutex lock;
    QString file = appTable;
    std::optional<QVariantMap> texts;  // read on first use
};

Table &table()
{
    static Table shared;
    return shared;
}

}  // namespace

namespace LocalizedStrings {

QString text(const QString &key)
{
    Table &strings = table();
    QMutexLocker locker(&strings.lock);
    // A file that cannot be read is kept as an empty map, so it is not tried again and keys come
    // back as they are.
    if (!strings.texts)
        strings.texts = PropertyList::read(strings.file).toMap();
    const QString found = strings.texts->value(key).toString();
    return found.isEmpty() ? key : found;
}

void setTableFile(const QString &path)
{
    Table &strings = table();
    QMutexLocker locker(&strings.lock);
    strings.file = path.isEmpty() ? appTable : path;
    strings.texts.reset();
}

}  // namespace LocalizedStrings
