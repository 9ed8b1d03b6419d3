/*
 * Keeps a list of notice ids per member in the user defaults. Nothing is cached here: reads and
 * changes go back to the stored array, and a change is synchronized at once.
 */
#include "lobby/ReadNoticeSet.h"

#include "platform/core/UserDefaults.h"

#include <QVariantList>

namespace ReadNoticeSet {

QString key(const QString &memberid) { return memberid + QStringLiteral("gonggao"); }

QStringList read(const QString &memberid)
{
    QStringList ids;
    for (const QVariant &id : UserDefaults::standard().arrayForKey(key(memberid)))
        ids << id.toString();
    return ids;
}

void createIfEmpty(const QString &memberid)
{
    UserDefaults &defaults = UserDefaults::standard();
    if (defaults.arrayForKey(key(memberid)).isEmpty()) {
        defaults.setArray(key(memberid), {});
        defaults.synchronize();
    }
}

void add(const QString &memberid, const QString &noticeId)
{
    UserDefaults &defaults = UserDefaults::standard();
    // The array is read, extended and stored whole. The id is not looked up first, so adding it
    // twice stores it twice, which makes no difference to a contains() test.
    QVariantList ids = defaults.arrayForKey(key(memberid));
    ids << noticeId;
    defaults.setArray(key(memberid), ids);
    defaults.synchronize();
}

}  // namespace ReadNoticeSet
