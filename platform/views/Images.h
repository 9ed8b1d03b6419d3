#pragma once
#include <QImage>
#include <QString>

// Pictures by name from the app's resources (":/images/<name>.svg" or ".png").
// A missing picture is a null image. Each image carries its name as the
// text key "name" (QImage::text), so views can tell what they show.
// Pictures are loaded once and kept; main thread only.
namespace Images {

QImage named(const QString &name);
// The name an image was loaded by, or empty.
QString nameOf(const QImage &image);
// The resource file of a picture (svg, png, jpg or gif), or empty when there is none.
QString pathOf(const QString &name);

}  // namespace Images
