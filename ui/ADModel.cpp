/*
 * Moves an advert between the server's JSON object, the model's fields and the map that is
 * archived. The static factories fill a fresh model from either source, and encodeWithCoder writes
 * the map that initWithCoder reads back. Null strings are left out on writing and come back null,
 * so null and empty stay distinct over a round trip.
 */
#include "ui/ADModel.h"

#include "platform/core/Strings.h"

namespace {

const QString kAdIdKey = QStringLiteral("id");
const QString kAdImgUrlKey = QStringLiteral("img_url");
const QString kAdTopTypeKey = QStringLiteral("toptype");
const QString kAdAddTimeKey = QStringLiteral("add_time");
const QString kAdLinkUrlKey = QStringLiteral("link_url");
const QString kAdSortIdKey = QStringLiteral("sort_id");
const QString kAdSortIndexKey = QStringLiteral("sort_index");

}  // namespace

ADModel ADModel::initWithDictionary(const QJsonObject &item)
{
    auto text = [&](const QString &key) { return Strings::textForm(item.value(key)); };
    ADModel model;
    model.adID = text(kAdIdKey);
    // A JSON null counts as a missing key here and leaves img_url a null string; a number or other
    // value goes through textForm.
    const QJsonValue picture = item.value(kAdImgUrlKey);
    if (picture.isString())
        model.img_url = picture.toString();
    else if (!picture.isUndefined() && !picture.isNull())
        model.img_url = Strings::textForm(picture);
    model.toptype = text(kAdTopTypeKey);
    model.add_time = text(kAdAddTimeKey);
    model.link_url = text(kAdLinkUrlKey);
    model.sort_id = text(kAdSortIdKey);
    model.sort_index = text(kAdSortIndexKey);
    // The server's key is "description" but the archive's is "descrip", so this one has no shared
    // constant.
    model.descrip = text(QStringLiteral("description"));
    return model;
}

ADModel ADModel::initWithCoder(const QVariantMap &archive)
{
    auto text = [&](const QString &key) {
        const QVariant value = archive.value(key);
        return value.isNull() ? QString() : value.toString();
    };
    ADModel model;
    model.adID = text(kAdIdKey);
    model.img_url = text(kAdImgUrlKey);
    model.toptype = text(kAdTopTypeKey);
    model.add_time = text(kAdAddTimeKey);
    model.link_url = text(kAdLinkUrlKey);
    model.sort_id = text(kAdSortIdKey);
    model.sort_index = text(kAdSortIndexKey);
    model.descrip = text(QStringLiteral("descrip"));
    return model;
}

QVariantMap ADModel::encodeWithCoder() const
{
    QVariantMap archive;
    auto put = [&](const QString &key, const QString &value) {
        // An empty string is not null, so it is stored and comes back empty.
        if (!value.isNull())
            archive.insert(key, value);
    };
    put(kAdIdKey, adID);
    put(kAdImgUrlKey, img_url);
    put(kAdTopTypeKey, toptype);
    put(kAdAddTimeKey, add_time);
    put(kAdLinkUrlKey, link_url);
    put(kAdSortIdKey, sort_id);
    put(kAdSortIndexKey, sort_index);
    put(QStringLiteral("descrip"), descrip);
    return archive;
}

QString ADModel::description() const { return QStringLiteral("name-->>%1").arg(img_url.isNull() ? QStringLiteral("(null)") : img_url); }
