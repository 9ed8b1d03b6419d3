// Turns each picture named on the command line into ready pixels in the
// output folder: rasterize <output folder> <file.svg|file.gif>...
// An SVG is drawn at its own size into <name>.pixels, a GIF's frames are
// decoded into <name>.frames with their delays and loops. The app then copies
// ready pixels at start-up instead of parsing vectors, laying out their text
// or decoding a compressed picture. The words each SVG shows go into one
// file, picture-words: a line "<name>\t<words>" for each picture with words.
#include "platform/views/FramesFile.h"
#include "platform/views/PixelFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>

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

// The words the SVG `source` shows: its title when it has one (an icon's, or
// the one line that names a picture of several), else its texts in document
// order, joined by spaces.
QString wordsOf(const QString &source)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader svg(&file);
    QStringList texts;
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (svg.name() == QLatin1String("title"))
            return svg.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        if (svg.name() == QLatin1String("text"))
            texts << svg.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    texts.removeAll(QString());
    return texts.join(QLatin1Char(' '));
}

bool write(const QString &path, const QByteArray &bytes)
{
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) < 0 || !target.commit()) {
        std::fprintf(stderr, "rasterize: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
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
    QByteArray words;
    for (int i = 2; i < argc; ++i) {
        const QString source = QString::fromLocal8Bit(argv[i]);
        const bool animation = QFileInfo(source).suffix() == QLatin1String("gif");
        const QByteArray bytes = animation ? decoded(source) : drawn(source);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "rasterize: %s is not a picture\n", argv[i]);
            return 1;
        }
        const QString name = QFileInfo(source).completeBaseName();
        if (!write(output.filePath(name + QLatin1String(animation ? ".frames" : ".pixels")), bytes))
            return 1;
        if (const QString shown = animation ? QString() : wordsOf(source); !shown.isEmpty())
            words += (name + QLatin1Char('\t') + shown + QLatin1Char('\n')).toUtf8();
    }
    return write(output.filePath(QStringLiteral("picture-words")), words) ? 0 : 1;
}
