#pragma once
#include "platform/media/SoundOutput.h"

// The sound card through Qt Multimedia's sound effects. A sound that has not
// started a second after it was asked for counts as failed. This machine has
// no vibration motor. Main thread.
class SystemSoundOutput : public SoundOutput {
public:
    void play(const QUrl &file, Finished finished) override;
    void vibrate() override {}
};
