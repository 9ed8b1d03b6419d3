#pragma once
#include <QByteArray>
#include <QString>

// AMR-NB files ("#!AMR\n", then frames) decoded to 8 kHz 16-bit mono PCM.
namespace AmrDecoding {

inline constexpr int sampleRate = 8000;
inline constexpr int samplesPerFrame = 160;
// Ten minutes of 20 ms frames: a longer file is refused before any decoding.
inline constexpr int maxFrames = 30000;
// The header and the longest frame kind: what a file of maxFrames + 1 frames fits in.
inline constexpr qsizetype headerBytes = 6;
inline constexpr qsizetype maxFrameBytes = 32;
inline constexpr qsizetype bytesToJudge = headerBytes + (maxFrames + 1) * maxFrameBytes;

struct Decoded {
    QByteArray pcm;  // native-endian 16-bit samples
    QString error;   // empty when the file was read
};

// Decodes every whole frame; a file cut inside a frame ends before it, as
// does a frame of an unknown kind. A file without the header, or of more
// than maxFrames frames, is an error. Any thread.
Decoded decode(const QByteArray &file);

}  // namespace AmrDecoding
