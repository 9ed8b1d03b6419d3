#include "platform/views/Images.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace Images {
namespace {

const QString kNameKey = QStringLiteral("name");

QImage renderSvg(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage load(const QString &name)
{
    const QString path = pathOf(name);
    if (path.endsWith(QLatin1String(".svg")))
        return renderSvg(path);
    return path.isEmpty() ? QImage() : QImage(path);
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
    if (!image.isNull())
        image.setText(kNameKey, name);
    cache.insert(name, image);
    return image;
}

QString nameOf(const QImage &image) { return image.text(kNameKey); }

QString pathOf(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString base = QStringLiteral(":/images/") + name;
    for (const char *suffix : {".svg", ".png", ".jpg", ".gif", ""}) {
        const QString path = base + QLatin1String(suffix);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

}  // namespace Images
