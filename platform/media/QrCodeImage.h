#pragma once
#include <QImage>
#include <QString>

namespace QrCodeImage {

// The QR code of `text` (its UTF-8 bytes, error-correction level M), each
// module drawn as 5 × 5 pixels and the whole stretched into a `side` × `side`
// square, black on white. A null image, with a warning, when the text is
// empty or does not fit level M.
QImage make(const QString &text, int side);

}  // namespace QrCodeImage
