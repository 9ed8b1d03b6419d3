#pragma once
#include <QColor>
#include <QImage>
#include <QSizeF>

// The colour-to-image operation of colours.
namespace ColorGetImage {

// A picture `size` points big, filled with `color` (its alpha kept), at the
// main screen's scale; a null image for an empty size.
QImage getImageWithSize(const QColor &color, const QSizeF &size);

}  // namespace ColorGetImage
