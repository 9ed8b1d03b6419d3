/*
 * Walks the frames of a voice file twice, first to count them and then to decode them. Counting
 * first lets a file that is too long be refused before the decoder library is needed, and gives
 * the size of the output. Both walks use eachFrame, so they agree on where the frames end.
 */
#include "platform/media/AmrDecoding.h"

#include "platform/core/LazyLibrary.h"

#include <opencore-amrnb/interf_dec.h>

#include <array>
#include <memory>

namespace {

constexpr char kMagic[] = "#!AMR\n";
// sizeof counts the closing zero of the literal, which is not in the file.
static_assert(sizeof(kMagic) - 1 == AmrDecoding::headerBytes);
// Bytes after the frame's first byte, by frame type; -1 for the kinds not in use.
constexpr std::array<int, 16> kFrameBytes{12, 13, 15, 17, 19, 20, 26, 31, 5, -1, -1, -1, -1, -1, -1, 0};

// opencore's AMR-NB decoder, loaded with the first voice message.
struct AmrFunctions {
    LazyLibrary library{"opencore-amrnb", 0};
    TAVORAN_LAZY_FUNCTION(library, Decoder_Interface_Decode)
    TAVORAN_LAZY_FUNCTION(library, Decoder_Interface_exit)
    TAVORAN_LAZY_FUNCTION(library, Decoder_Interface_init)
};

AmrFunctions &amr()
{
    static AmrFunctions functions;
    return functions;
}

// Calls `frame` with the offset of each whole frame, in order, until it answers false.
template <typename Frame>
void eachFrame(const QByteArray &file, Frame frame)
{
    qsizetype at = AmrDecoding::headerBytes;
    while (at < file.size()) {
        // The type is in bits 3 to 6: a first byte of 0x3C gives 7, so 31 bytes follow and the
        // next frame starts 32 further on.
        const int type = (static_cast<unsigned char>(file.at(at)) >> 3) & 0x0F;
        const int bytes = kFrameBytes.at(type);
        // A frame that ends exactly at the end of the file is still whole.
        if (bytes < 0 || at + 1 + bytes > file.size() || !frame(at))
            return;
        at += 1 + bytes;
    }
}

}  // namespace

namespace AmrDecoding {

Decoded decode(const QByteArray &file)
{
    if (!file.startsWith(kMagic))
        return {{}, QStringLiteral("not an AMR-NB file")};
    int frames = 0;
    // Stops at frame 30001, which is enough to know that the file is too long.
    eachFrame(file, [&frames](qsizetype) { return ++frames <= maxFrames; });
    if (frames > maxFrames)
        return {{}, QStringLiteral("the voice lasts more than ten minutes")};
    if (!amr().library.loaded())
        return {{}, QStringLiteral("the AMR decoder cannot start")};
    // Calls the exit function on every way out, but not for a null decoder.
    std::unique_ptr<void, decltype(&Decoder_Interface_exit)> decoder(amr().Decoder_Interface_init(),
                                                                     amr().Decoder_Interface_exit);
    if (!decoder)
        return {{}, QStringLiteral("the AMR decoder cannot start")};
    Decoded decoded;
    // A frame gives 160 samples of 2 bytes, so 320 bytes.
    decoded.pcm.reserve(frames * qsizetype(samplesPerFrame * sizeof(short)));
    std::array<short, samplesPerFrame> samples{};
    eachFrame(file, [&](qsizetype at) {
        amr().Decoder_Interface_Decode(decoder.get(), reinterpret_cast<const unsigned char *>(file.constData() + at),
                                       samples.data(), 0);
        decoded.pcm.append(reinterpret_cast<const char *>(samples.data()), int(sizeof(samples)));
        return true;
    });
    return decoded;
}

}  // namespace AmrDecoding
