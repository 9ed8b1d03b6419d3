#pragma once
#include <QImage>
#include <QSize>

// A picture in memory of its own: mapped whole, all its pages at once (fresh
// memory handed over a page at a time costs a fault for each), and given
// back to the system as soon as the picture goes, where a large block from
// the heap could stay with the process. Its pixels are not set. A null image
// when there is no memory for it.
namespace MappedPixels {

QImage image(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

}  // namespace MappedPixels
