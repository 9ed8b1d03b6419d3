/*
 * Draws a text as a QR picture: libqrencode works out the modules, each dark one is painted as a
 * small block inside a light border, and the result is stretched to the size asked for. Refused
 * input, a library that did not load and a failed encoding each give a null image.
 */
#include "platform/media/QrCodeImage.h"

#include "platform/core/LazyLibrary.h"

#include <QPainter>
#include <QtDebug>

#include <qrencode.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr int kModulePixels = 5;
// The light border around the code that readers need, in modules.
constexpr int kQuietModules = 1;

// libqrencode, loaded with the first code.
struct QrencodeFunctions {
    LazyLibrary library{"qrencode", 4};
    TAVORAN_LAZY_FUNCTION(library, QRcode_encodeString8bit)
    TAVORAN_LAZY_FUNCTION(library, QRcode_free)
};

QrencodeFunctions &qrencode()
{
    static QrencodeFunctions functions;
    return functions;
}

}  // namespace

namespace QrCodeImage {

QImage make(const QString &text, int side)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || side <= 0) {
        qWarning("no QR code: the text is empty or the size is not positive");
        return {};
    }
    if (!qrencode().library.loaded())
        return {};
    // Version 0 lets the library choose the smallest code that holds the text. The library
    // allocated the result, so its own function frees it.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        qrencode().QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), qrencode().QRcode_free);
    if (!code) {
        qWarning("no QR code for a text of %lld bytes: %s", qlonglong(bytes.size()), std::strerror(errno));
        return {};
    }
    // A code 21 modules wide becomes 23 with the border, so it is drawn at 115 × 115 pixels before
    // scaling.
    const int modules = code->width + 2 * kQuietModules;
    QImage drawn(modules * kModulePixels, modules * kModulePixels, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        // The inner block ends the painter before the image is scaled.
        QPainter painter(&drawn);
        // The data holds one byte per module, row after row; its lowest bit is set for a dark
        // module.
        for (int y = 0; y < code->width; ++y)
            for (int x = 0; x < code->width; ++x)
                if (code->data[y * code->width + x] & 1)
                    painter.fillRect((x + kQuietModules) * kModulePixels, (y + kQuietModules) * kModulePixels,
                                     kModulePixels, kModulePixels, Qt::black);
    }
    // Fast scaling keeps the modules pure black and white, where smoothing would put grey along
    // their edges.
    return drawn.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace QrCodeImage
