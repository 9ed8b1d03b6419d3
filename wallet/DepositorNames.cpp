/*
 * Loads and rewrites a member's whole name list as one archive; remember() starts from read(), so
 * an unreadable entry gives way to a list of one name.
 */
#include "wallet/DepositorNames.h"

#include "platform/core/KeyedArchive.h"
#include "platform/core/UserDefaults.h"

namespace {

const QString namesField = QStringLiteral("root");

}  // namespace

namespace DepositorNames {

QStringList read(const QString &memberid)
{
    const std::optional<QVariantMap> archive =
        KeyedArchive::unarchive(UserDefaults::standard().dataForKey(memberid));
    return archive ? archive->value(namesField).toStringList() : QStringList();
}

QStringList remember(const QString &memberid, const QString &name)
{
    QStringList names = read(memberid);
    // Taking the name out first keeps it unique: A, B, C becomes C, A, B when C is used again.
    names.removeAll(name);
    names.prepend(name);
    UserDefaults::standard().setData(memberid, KeyedArchive::archive({{namesField, names}}));
    return names;
}

}  // namespace DepositorNames
