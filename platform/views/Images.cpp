/*
 * Finds the app's pictures by name, keeps them once loaded, and draws them whole or stretched by
 * cap insets. The name and the insets travel inside the QImage as text keys, so a plain copy
 * handed from view to view can still be named, described and drawn properly. The words of a
 * picture are not in the image but are looked up by its name in a separate list.
 */
#include "platform/views/Images.h"

#include "platform/views/PixelFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QPainter>
#include <QHash>
#include <QStringList>

#include <array>
#include <utility>

namespace Images {
namespace {

const QString kNameKey = QStringLiteral("name");
const QString kCapInsetsKey = QStringLiteral("capInsets");

// The words of the pictures that show some, by name, from the build's list.
const QHash<QString, QString> &shownWords()
{
    static const QHash<QString, QString> words = [] {
        QHash<QString, QString> read;
        QFile file(QStringLiteral(":/images/picture-words"));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        // Each line is a name, a tab and the words; only the first tab divides, so the words may
        // hold others. A line with no tab, or with nothing before it, is skipped.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const qsizetype tab = line.indexOf('\t');
            if (tab > 0)
                read.insert(QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1)));
        }
        return read;
    }();
    return words;
}

QImage load(const QString &name)
{
    const QString path = pathOf(name);
    if (path.isEmpty())
        return {};
    // Decompressed once, straight from the resource.
    if (path.endsWith(QLatin1String(".pixels")))
        return PixelFile::decode(QResource(path).uncompressedData());
    // The suffix names the format; guessing it from the contents would load
    // every picture plug-in to ask each one.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage named(const QString &name)
{
    static QHash<QString, QImage> cache;
    if (name.isEmpty())
        return {};
    auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QImage image = load(name);
    // The name is set before the image is cached, so every copy given out carries it. A null image
    // is cached as well, and a missing picture is searched for only once.
    if (!image.isNull())
        image.setText(kNameKey, name);
    cache.insert(name, image);
    return image;
}

QString nameOf(const QImage &image) { return image.text(kNameKey); }

// Read when first asked, by a screen reader: never on the way to the first frame.
QString wordsOf(const QImage &image) { return shownWords().value(nameOf(image)); }

QImage brokenPicture()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(QColor(200, 200, 200));
    image.setText(kNameKey, QStringLiteral("broken picture"));
    return image;
}

QImage stretchable(const QString &name, qreal leftCap, qreal topCap)
{
    const QImage image = named(name);
    if (image.isNull())
        return image;
    const QSizeF size = image.deviceIndependentSize();
    // The far caps take all but one column and one row: a picture 21 wide with a left cap of 10
    // gets a right cap of 21 - 10 - 1 = 10. Caps that leave no room give 0 instead of a negative
    // inset.
    return resizable(image, QMarginsF(leftCap, topCap, qMax<qreal>(0, size.width() - leftCap - 1),
                                      qMax<qreal>(0, size.height() - topCap - 1)));
}

QImage resizable(const QImage &image, const QMarginsF &capInsets)
{
    QImage copy = image;
    // Changing the text detaches the copy, so the image in the cache of named() keeps no insets.
    // Numbers are written here and read back in capInsetsOf with a decimal point whatever the
    // locale, so the commas can only be separators.
    copy.setText(kCapInsetsKey, QStringLiteral("%1,%2,%3,%4")
                                    .arg(capInsets.left())
                                    .arg(capInsets.top())
                                    .arg(capInsets.right())
                                    .arg(capInsets.bottom()));
    return copy;
}

QMarginsF capInsetsOf(const QImage &image)
{
    const QStringList sides = image.text(kCapInsetsKey).split(QLatin1Char(','));
    // An image without the key gives an empty text, which splits into one part and so means no
    // insets.
    if (sides.size() != 4)
        return {};
    return QMarginsF(sides[0].toDouble(), sides[1].toDouble(), sides[2].toDouble(), sides[3].toDouble());
}

void draw(QPainter &painter, const QRectF &target, const QImage &image)
{
    const QMarginsF caps = capInsetsOf(image);
    if (caps.isNull())
        return painter.drawImage(target, image);
    // Three columns and three rows, in the image and in the target; caps
    // wider than the target share it in their proportion.
    auto cuts = [](qreal whole, qreal first, qreal last, qreal into) {
        // Each pair is a cut in the image and its place in the target. With 21 whole, caps of 10
        // and 10, and 50 to fill, the cuts at 10 and 11 go to 10 and 40. With only 10 to fill, the
        // caps shrink by half, both cuts land on 5 and the middle vanishes. The second test avoids
        // dividing by zero.
        const qreal shrink = first + last > into && first + last > 0 ? into / (first + last) : 1;
        return std::array<std::pair<qreal, qreal>, 2>{
            std::pair(first, first * shrink),
            std::pair(whole - last, into - last * shrink),
        };
    };
    const QSizeF size = image.size();
    const auto xs = cuts(size.width(), caps.left(), caps.right(), target.width());
    const auto ys = cuts(size.height(), caps.top(), caps.bottom(), target.height());
    const qreal sourceX[] = {0, xs[0].first, xs[1].first, size.width()};
    const qreal targetX[] = {0, xs[0].second, xs[1].second, target.width()};
    const qreal sourceY[] = {0, ys[0].first, ys[1].first, size.height()};
    const qreal targetY[] = {0, ys[0].second, ys[1].second, target.height()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRectF from(QPointF(sourceX[column], sourceY[row]), QPointF(sourceX[column + 1], sourceY[row + 1]));
            const QRectF to = QRectF(QPointF(targetX[column], targetY[row]),
                                     QPointF(targetX[column + 1], targetY[row + 1]))
                                  .translated(target.topLeft());
            // Skips the cells that a zero cap or a vanished middle leaves empty, and those turned
            // negative by caps that overlap in the image.
            if (from.width() > 0 && from.height() > 0 && to.width() > 0 && to.height() > 0)
                painter.drawImage(to, image, from);
        }
}

QString pathOf(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString base = QStringLiteral(":/images/") + name;
    // The order decides when several files share a name: ready pixels come first. The empty suffix
    // at the end lets a name that already has its own, such as "cat.png", be found as it stands.
    for (const char *suffix : {".pixels", ".png", ".svg", ".jpg", ".gif", ""}) {
        const QString path = base + QLatin1String(suffix);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

}  // namespace Images
