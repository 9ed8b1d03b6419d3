/*
 * Reads the banner list back from the user defaults, unpacking the entries one by one so that an
 * unreadable one costs only itself.
 */
#include "lobby/StoredBanner.h"

#include "platform/core/KeyedArchive.h"
#include "platform/core/UserDefaults.h"

namespace StoredBanner {

std::optional<QList<ADModel>> entries()
{
    const QString key = QStringLiteral("ADModelArray_KEY");
    const UserDefaults &defaults = UserDefaults::standard();
    // Keeps a missing list apart from a stored empty one: the first gives nullopt, the second an
    // empty list.
    if (!defaults.contains(key))
        return std::nullopt;
    QList<ADModel> models;
    for (const QVariant &element : defaults.arrayForKey(key)) {
        if (element.typeId() != QMetaType::QByteArray)
            continue;
        if (const std::optional<QVariantMap> fields = KeyedArchive::unarchive(element.toByteArray()))
            models << ADModel::initWithCoder(*fields);
    }
    return models;
}

}  // namespace StoredBanner
