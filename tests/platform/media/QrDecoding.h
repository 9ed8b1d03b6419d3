#pragma once
#include <QImage>
#include <QStringList>

// Every QR code that zbar reads in `image`.
QStringList decodedQrCodes(const QImage &image);
