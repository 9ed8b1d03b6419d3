#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>

// An animation kept as ready frames, as the build writes the app's GIFs: a
// 16-byte header ("FRM1", then the number of frames and the number of loops,
// -1 for ever, as little-endian 32-bit numbers, and four bytes of nothing),
// then for each frame its delay in milliseconds and the length of its pixel
// file (PixelFile) as little-endian 32-bit numbers, and that pixel file.
namespace FramesFile {

struct Animation {
    QList<QImage> frames;
    QList<int> delaysMs;  // one for each frame
    int loopCount = -1;
};

QByteArray encode(const Animation &animation);
// An animation without frames when `bytes` are not a whole frames file.
Animation decode(const QByteArray &bytes);

}  // namespace FramesFile
