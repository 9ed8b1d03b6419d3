#pragma once
#include <QByteArray>

// Test voices, encoded with opencore's AMR-NB encoder.
namespace amr_tone {

inline constexpr double amplitude = 8000;

// One second of a 440 Hz tone of `amplitude`, encoded at 12.2 kbit/s: the header and 50 frames.
QByteArray encoded();

}  // namespace amr_tone
