#include "platform/views/FramesFile.h"

#include "platform/views/PixelFile.h"

#include <QtEndian>

#include <cstring>

namespace FramesFile {
namespace {

const char magic[4] = {'F', 'R', 'M', '1'};
constexpr int headerSize = 16;
constexpr int frameHeaderSize = 8;
constexpr quint32 maxFrames = 4096;

void append32(QByteArray &bytes, quint32 value)
{
    char at[4];
    qToLittleEndian<quint32>(value, at);
    bytes.append(at, 4);
}

}  // namespace

QByteArray encode(const Animation &animation)
{
    QByteArray bytes(magic, sizeof magic);
    append32(bytes, quint32(animation.frames.size()));
    append32(bytes, quint32(qint32(animation.loopCount)));
    append32(bytes, 0);
    for (qsizetype i = 0; i < animation.frames.size(); ++i) {
        const QByteArray pixels = PixelFile::encode(animation.frames[i]);
        if (pixels.isEmpty())
            return {};
        append32(bytes, quint32(qMax(0, animation.delaysMs.value(i))));
        append32(bytes, quint32(pixels.size()));
        bytes.append(pixels);
    }
    return bytes;
}

Animation decode(const QByteArray &bytes)
{
    if (bytes.size() < headerSize || std::memcmp(bytes.constData(), magic, sizeof magic) != 0)
        return {};
    const quint32 count = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (count == 0 || count > maxFrames)
        return {};
    Animation animation;
    animation.loopCount = qMax(-1, qFromLittleEndian<qint32>(bytes.constData() + 8));
    qsizetype at = headerSize;
    for (quint32 i = 0; i < count; ++i) {
        if (bytes.size() - at < frameHeaderSize)
            return {};
        const quint32 delay = qFromLittleEndian<quint32>(bytes.constData() + at);
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        at += frameHeaderSize;
        if (quint64(bytes.size() - at) < length)
            return {};
        const QImage frame = PixelFile::decode(QByteArray::fromRawData(bytes.constData() + at, qsizetype(length)));
        if (frame.isNull())
            return {};
        at += qsizetype(length);
        animation.frames << frame;
        animation.delaysMs << int(qMin<quint32>(delay, 65535));
    }
    if (at != bytes.size())
        return {};
    return animation;
}

}  // namespace FramesFile
