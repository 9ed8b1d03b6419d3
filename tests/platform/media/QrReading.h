#pragma once
#include <QImage>
#include <QStringList>

// Every QR code that zbar reads in `image`, for tests that look at the codes drawn.
QStringList readQrCodes(const QImage &image);
