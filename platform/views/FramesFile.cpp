/*
 * Writes animations to bytes and reads them back, putting off the decoding of pictures until they
 * are asked for. decode checks the structure of the whole file, then hands Frames slices that
 * point into it; at decodes a slice on first use and keeps the image. Copies of Frames share one
 * Shared, so a picture decoded through one copy is ready for the others, while append first makes
 * its own Shared if another copy holds it.
 */
#include "platform/views/FramesFile.h"

#include "platform/views/PixelFile.h"

#include <QtEndian>

#include <cstring>
#include <utility>

namespace FramesFile {
namespace {

const char magic[4] = {'F', 'R', 'M', '1'};
constexpr int headerSize = 16;
constexpr int frameHeaderSize = 8;
// A larger count is refused before a frame is read.
constexpr quint32 maxFrames = 4096;

void append32(QByteArray &bytes, quint32 value)
{
    char at[4];
    qToLittleEndian<quint32>(value, at);
    bytes.append(at, 4);
}

}  // namespace

// The two lists have the same length, and `file` must live as long as the slices in `pixels`,
// which do not own their bytes.
struct Frames::Shared {
    QByteArray file;           // that the pixel files below are in
    QList<QByteArray> pixels;  // of each frame not yet decoded, else empty
    QList<QImage> decoded;
};

Frames::Frames(const QByteArray &file, QList<QByteArray> pixels) : m_shared(std::make_shared<Shared>())
{
    m_shared->file = file;
    // Takes the size before the list is moved away.
    m_shared->decoded.resize(pixels.size());
    m_shared->pixels = std::move(pixels);
}

Frames::Frames(QList<QImage> ready) : m_shared(std::make_shared<Shared>())
{
    m_shared->pixels.resize(ready.size());
    m_shared->decoded = std::move(ready);
}

Frames::Frames(std::initializer_list<QImage> ready) : Frames(QList<QImage>(ready)) {}

qsizetype Frames::size() const { return m_shared ? m_shared->decoded.size() : 0; }

QImage Frames::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        return {};
    Shared &shared = *m_shared;
    // The slice is emptied as it is decoded, so this happens once; a frame that fails stays a null
    // image and is not tried again.
    if (!shared.pixels[index].isEmpty())
        shared.decoded[index] = PixelFile::decode(std::exchange(shared.pixels[index], QByteArray()));
    return shared.decoded[index];
}

void Frames::append(const QImage &frame)
{
    // The copied Shared holds `file` too, so its undecoded slices stay valid.
    if (!m_shared)
        m_shared = std::make_shared<Shared>();
    else if (m_shared.use_count() > 1)
        m_shared = std::make_shared<Shared>(*m_shared);
    m_shared->pixels << QByteArray();
    m_shared->decoded << frame;
}

// One frame of 100 pixel bytes gives 16 + 8 + 100 = 124 bytes. A frame that cannot be encoded
// makes the whole result empty; a missing or negative delay is written as 0.
QByteArray encode(const Animation &animation)
{
    QByteArray bytes(magic, sizeof magic);
    append32(bytes, quint32(animation.frames.size()));
    append32(bytes, quint32(qint32(animation.loopCount)));
    append32(bytes, 0);
    for (qsizetype i = 0; i < animation.frames.size(); ++i) {
        const QByteArray pixels = PixelFile::encode(animation.frames.at(i));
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
    // Read as signed, so the stored -1 comes back; lower values become -1 too.
    animation.loopCount = qMax(-1, qFromLittleEndian<qint32>(bytes.constData() + 8));
    QList<QByteArray> pixels;
    qsizetype at = headerSize;
    for (quint32 i = 0; i < count; ++i) {
        if (bytes.size() - at < frameHeaderSize)
            return {};
        const quint32 delay = qFromLittleEndian<quint32>(bytes.constData() + at);
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        at += frameHeaderSize;
        // Compared as unsigned 64-bit numbers, so a length near 4294967295 cannot turn negative or
        // overflow `at`.
        if (quint64(bytes.size() - at) < length)
            return {};
        // Whole, though decoded only when shown.
        const QByteArray frame = QByteArray::fromRawData(bytes.constData() + at, qsizetype(length));
        if (PixelFile::sizeOf(frame).isEmpty())
            return {};
        at += qsizetype(length);
        pixels << frame;
        // A delay of 100000 becomes 65535, which also keeps the value positive as an int.
        animation.delaysMs << int(qMin<quint32>(delay, 65535));
    }
    // Bytes left over after the last frame make the file invalid.
    if (at != bytes.size())
        return {};
    animation.frames = Frames(bytes, std::move(pixels));
    return animation;
}

}  // namespace FramesFile
