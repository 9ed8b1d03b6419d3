#pragma once
#include <QByteArray>
#include <QImage>

namespace ImageEncoding {

// `image` drawn into `side` × `side` pixels (stretched) and encoded as JPEG
// at `quality` from 0 to 1. Empty for a null image.
QByteArray squareJpeg(const QImage &image, int side, qreal quality);
// Base64 with a line break (CR LF) after every 64 characters.
QByteArray base64With64CharacterLines(const QByteArray &bytes);
// The picture in `bytes` (any format Qt reads); a null image when there is none.
QImage decode(const QByteArray &bytes);
// The picture in standard, padded Base64 text; a null image when the text
// holds anything outside the alphabet or no picture.
QImage decodeBase64(const QString &text);

}  // namespace ImageEncoding
