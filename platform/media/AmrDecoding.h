#pragma once
#include <QByteArray>
#include <QString>

// AMR-NB files ("#!AMR\n", then frames) decoded to 8 kHz 16-bit mono PCM.
namespace AmrDecoding {

inline constexpr int sampleRate = 8000;
inline constexpr int samplesPerFrame = 160;

struct Decoded {
    QByteArray pcm;  // native-endian 16-bit samples
    QString error;   // empty when the file was read
};

// Decodes every whole frame; a file cut inside a frame ends before it, as
// does a frame of an unknown kind. A file without the header is an error.
Decoded decode(const QByteArray &file);

}  // namespace AmrDecoding
