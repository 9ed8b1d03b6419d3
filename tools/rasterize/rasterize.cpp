// Turns each picture named on the command line into ready pixels in the
// output folder: rasterize <output folder> <file.svg|file.gif>...
// An SVG is drawn at its own size into <name>.pixels, a GIF's frames are
// decoded into <name>.frames with their delays and loops. The app then copies
// ready pixels at start-up instead of parsing vectors, laying out their text
// or decoding a compressed picture.
#include "platform/views/FramesFile.h"
#include "platform/views/PixelFile.h"

#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// The pixel file of the SVG `source` at its own size; empty when it is not a picture.
QByteArray drawn(const QString &source)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return PixelFile::encode(image);
}

// The frames file of the GIF `source`; empty when it is not a picture.
QByteArray decoded(const QString &source)
{
    QImageReader reader(source, "gif");
    reader.setAutoDetectImageFormat(false);
    FramesFile::Animation animation;
    animation.loopCount = reader.loopCount();
    QImage frame;
    while (reader.read(&frame)) {
        animation.frames.append(frame);
        animation.delaysMs << reader.nextImageDelay();
    }
    if (animation.frames.isEmpty())
        return {};
    return FramesFile::encode(animation);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: rasterize <output folder> <file.svg|file.gif>...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "rasterize: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        const bool animation = QFileInfo(source).suffix() == QLatin1String("gif");
        const QByteArray bytes = animation ? decoded(source) : drawn(source);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "rasterize: %s is not a picture\n", argv[i]);
            return 1;
        }
        QSaveFile target(output.filePath(QFileInfo(source).completeBaseName()
                                         + QLatin1String(animation ? ".frames" : ".pixels")));
        if (!target.open(QIODevice::WriteOnly) || target.write(bytes) < 0 || !target.commit()) {
            std::fprintf(stderr, "rasterize: cannot write %s\n", qPrintable(target.fileName()));
            return 1;
        }
    }
    return 0;
}
