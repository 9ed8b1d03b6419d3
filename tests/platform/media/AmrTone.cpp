/*
 * Synthesises a sine wave frame by frame and encodes it into an AMR file held in memory, so tests
 * need no recorded voice.
 */
#include "tests/platform/media/AmrTone.h"

#include "platform/media/AmrDecoding.h"

#include <opencore-amrnb/interf_enc.h>

#include <cmath>
#include <memory>

namespace amr_tone {

QByteArray encoded()
{
    constexpr double pi = 3.14159265358979323846;
    // The encoder is a C handle, so its exit function serves as the deleter and frees it on
    // return.
    std::unique_ptr<void, decltype(&Encoder_Interface_exit)> encoder(Encoder_Interface_init(0), &Encoder_Interface_exit);
    QByteArray file("#!AMR\n");
    short samples[AmrDecoding::samplesPerFrame];
    // A 12.2 kbit/s frame takes 32 bytes with its header byte, so 64 leave room.
    unsigned char frame[64];
    for (int f = 0; f < 50; ++f) {
        for (int i = 0; i < AmrDecoding::samplesPerFrame; ++i) {
            // Time runs on from the first frame, so the wave has no jump where frames meet.
            const double seconds = double(f * AmrDecoding::samplesPerFrame + i) / AmrDecoding::sampleRate;
            samples[i] = short(amplitude * std::sin(2 * pi * 440 * seconds));
        }
        const int bytes = Encoder_Interface_Encode(encoder.get(), MR122, samples, frame, 0);
        file.append(reinterpret_cast<const char *>(frame), bytes);
    }
    return file;
}

}  // namespace amr_tone
