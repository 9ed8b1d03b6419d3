#pragma once
#include <QByteArray>
#include <QImage>

namespace ImageEncoding {

// `image` drawn into `side` × `side` pixels (stretched) and encoded as JPEG
// at `quality` from 0 to 1. Empty for a null image.
QByteArray squareJpeg(const QImage &image, int side, qreal quality);
// Base64 with a line break (CR LF) after every 64 characters.
QByteArray base64With64CharacterLines(const QByteArray &bytes);

}  // namespace ImageEncoding
