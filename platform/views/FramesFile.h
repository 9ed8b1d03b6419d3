#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>

#include <initializer_list>
#include <memory>

// An animation kept as ready frames, as the build writes the app's GIFs: a
// 16-byte header ("FRM1", then the number of frames and the number of loops,
// -1 for ever, as little-endian 32-bit numbers, and four bytes of nothing),
// then for each frame its delay in milliseconds and the length of its pixel
// file (PixelFile) as little-endian 32-bit numbers, and that pixel file.
namespace FramesFile {

struct Animation;

// The pictures of an animation, shared by its copies, on one thread: given
// ready, or the pixel files of a frames file, each decoded the first time it
// is asked for (one shows at once, the next as it plays) and kept.
class Frames {
public:
    Frames() = default;
    Frames(QList<QImage> ready);
    Frames(std::initializer_list<QImage> ready);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // A null image past the end, or for a frame whose pixels cannot be decoded.
    QImage at(qsizetype index) const;
    void append(const QImage &frame);

private:
    friend Animation decode(const QByteArray &bytes);
    // The frames of `file`, whose pixel files are `pixels`.
    Frames(const QByteArray &file, QList<QByteArray> pixels);

    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

struct Animation {
    Frames frames;
    QList<int> delaysMs;  // one for each frame
    int loopCount = -1;
};

QByteArray encode(const Animation &animation);
// An animation without frames when `bytes` are not a whole frames file.
Animation decode(const QByteArray &bytes);

}  // namespace FramesFile
