// Feeds arbitrary AMR files through the voice decoder. With an odd first
// byte the rest is a run of frames repeated after the header up to the size
// a caller reads (bytesToJudge), so that files at and past the frame bound
// come too; otherwise the rest is the file.
#include "platform/media/AmrDecoding.h"

#include <cstdint>

namespace {

constexpr qsizetype pcmFrameBytes = AmrDecoding::samplesPerFrame * sizeof(short);

QByteArray longFile(const QByteArray &frames, uint8_t length)
{
    QByteArray file("#!AMR\n");
    if (frames.isEmpty())
        return file;
    // From a few frames short of the bound to the whole of bytesToJudge.
    const qsizetype wanted = AmrDecoding::bytesToJudge - (AmrDecoding::bytesToJudge / 256) * (255 - length) / 64;
    file.reserve(wanted);
    while (file.size() < wanted)
        file.append(frames.left(wanted - file.size()));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const QByteArray file = data[0] & 1 ? longFile(rest, data[1]) : QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const AmrDecoding::Decoded decoded = AmrDecoding::decode(file);
    // Whole frames only, never more than the bound, and nothing beside an error.
    if (decoded.pcm.size() % pcmFrameBytes != 0 || decoded.pcm.size() > AmrDecoding::maxFrames * pcmFrameBytes ||
        (!decoded.error.isEmpty() && !decoded.pcm.isEmpty()))
        __builtin_trap();
    return 0;
}
