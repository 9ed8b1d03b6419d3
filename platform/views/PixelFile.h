#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

// Pictures kept as ready pixels: a 16-byte header ("PIX2", then width and
// height as little-endian 32-bit numbers and four bytes of nothing), then one
// zstd frame of the rows of premultiplied ARGB, 4 bytes a pixel, top row
// first. The build writes the app's pictures so, and loading one decompresses
// the rows straight into the picture's own buffer.
namespace PixelFile {

QByteArray encode(const QImage &image);
// The picture's size, read without decoding it; an empty size when `bytes`
// are not a whole pixel file.
QSize sizeOf(const QByteArray &bytes);
// A null image when `bytes` are not a whole pixel file.
QImage decode(const QByteArray &bytes);

}  // namespace PixelFile
