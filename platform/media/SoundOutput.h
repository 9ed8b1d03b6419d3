#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// Where short sounds and vibrations go: the sound card and the (absent)
// vibration motor, or a recorder in tests.
class SoundOutput {
public:
    // An empty error: the sound played to its end.
    using Finished = std::function<void(const QString &error)>;

    virtual ~SoundOutput() = default;
    // Starts `file` and returns at once; `finished` runs once, on the main thread.
    virtual void play(const QUrl &file, Finished finished) = 0;
    virtual void vibrate() = 0;
};
