#pragma once
#include <QByteArray>
#include <QImage>

// Pictures kept as ready pixels: a 16-byte header ("PIX1", then width and
// height as little-endian 32-bit numbers and four bytes of nothing) and the
// rows of premultiplied ARGB, 4 bytes a pixel, top row first. The build writes
// the app's pictures so, and loading one is no decode.
namespace PixelFile {

QByteArray encode(const QImage &image);
// A null image when `bytes` are not a whole pixel file. The image keeps the
// buffer of `bytes` for its pixels.
QImage decode(QByteArray bytes);

}  // namespace PixelFile
