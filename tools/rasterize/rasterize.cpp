// Draws each SVG picture named on the command line into a pixel file of its
// own size in the output folder: rasterize <output folder> <file.svg>...
// The app then copies ready pixels at start-up instead of parsing vectors,
// laying out their text or decoding a compressed picture.
#include "platform/views/PixelFile.h"

#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: rasterize <output folder> <file.svg>...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "rasterize: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        QSvgRenderer renderer(source);
        if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
            std::fprintf(stderr, "rasterize: %s is not a picture\n", argv[i]);
            return 1;
        }
        QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QSaveFile target(output.filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".pixels")));
        if (!target.open(QIODevice::WriteOnly) || target.write(PixelFile::encode(image)) < 0 || !target.commit()) {
            std::fprintf(stderr, "rasterize: cannot write %s\n", qPrintable(target.fileName()));
            return 1;
        }
    }
    return 0;
}
