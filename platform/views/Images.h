#pragma once
#include <QImage>
#include <QMarginsF>
#include <QString>

class QPainter;
class QRectF;

// Pictures by name from the app's resources (":/images/<name>.pixels", ready
// pixels that the build draws from the SVG sources, or a picture format).
// A missing picture is a null image. Each image carries its name as the
// text key "name" (QImage::text), so views can tell what they show, and the
// words it shows as "words".
// Pictures are loaded once and kept; main thread only.
namespace Images {

QImage named(const QString &name);
// The name an image was loaded by, or empty.
QString nameOf(const QImage &image);
// The words drawn on the picture (its title, for an icon), or empty.
QString wordsOf(const QImage &image);
// A copy of `image` that is stretched by its middle only: the cap insets
// (left, top, right and bottom, in the image's points) keep their size, the
// edges between them stretch along one axis and the centre along both.
QImage resizable(const QImage &image, const QMarginsF &capInsets);
// The named picture stretched by the one point column and row past its left
// and top caps; a missing picture is a null image.
QImage stretchable(const QString &name, qreal leftCap, qreal topCap);
// The cap insets of a resizable image; none for another.
QMarginsF capInsetsOf(const QImage &image);
// Draws `image` filling `target`, by its cap insets when it has them.
void draw(QPainter &painter, const QRectF &target, const QImage &image);
// What a picture that cannot be shown is drawn as: plain grey, named "broken picture".
QImage brokenPicture();
// The resource file of a picture (pixels, png, svg, jpg or gif), or empty when there is none.
QString pathOf(const QString &name);

}  // namespace Images
