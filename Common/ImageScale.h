#pragma once
#include <QImage>
#include <QSizeF>

// A new image of exactly `size` at scale 1, the picture drawn over all of it.
QImage scaleToSize(const QImage &image, const QSizeF &size);
