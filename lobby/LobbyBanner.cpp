/*
 * Keeps the advert banner's entries in the user defaults and turns a list of them into a running
 * carousel. Entries are archived one by one into an array, and reading takes the same steps
 * backwards.
 */
#include "lobby/LobbyBanner.h"

#include "platform/core/KeyedArchive.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Screen.h"
#include "ui/WPAdView.h"

#include <QStringList>
#include <QVariantList>

namespace {

const QString storedBannerKey = QStringLiteral("ADModelArray_KEY");

}  // namespace

namespace LobbyBanner {

QRectF frame()
{
    // The 13/30 is taken of the reduced width: a screen 320 wide gives a banner 300 wide and 130
    // high.
    const qreal width = Screen::width() - 20;
    return QRectF(10, Screen::isTallScreen() ? 98 : 74, width, width * 13 / 30);
}

std::optional<QList<ADModel>> stored()
{
    const QVariant value = UserDefaults::standard().objectForKey(storedBannerKey);
    // Nothing stored differs from an empty list: a stored empty array passes this test and gives a
    // list without entries.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<ADModel> entries;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() != QMetaType::QByteArray)
            continue;
        if (const std::optional<QVariantMap> fields = KeyedArchive::unarchive(element.toByteArray()))
            entries.append(ADModel::initWithCoder(*fields));
    }
    return entries;
}

void store(const QList<ADModel> &entries)
{
    QVariantList archives;
    for (const ADModel &entry : entries)
        archives.append(KeyedArchive::archive(entry.encodeWithCoder()));
    UserDefaults::standard().setArray(storedBannerKey, archives);
    UserDefaults::standard().synchronize();
}

WPAdView *make(const QList<ADModel> &entries, WPAdViewDelagate *delegate)
{
    QStringList pictures;
    for (const ADModel &entry : entries)
        pictures.append(entry.img_url);
    // The pages stay blank but keep the carousel in its place.
    if (pictures.isEmpty())
        pictures = QStringList(4, QString());
    auto *banner = new WPAdView(frame(), false);
    banner->delegate = delegate;
    banner->setAdDataArray(pictures);
    banner->loadAdDataThenStart();
    return banner;
}

}  // namespace LobbyBanner
