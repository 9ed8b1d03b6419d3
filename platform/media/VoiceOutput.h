#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// Where decoded voice goes: the sound card, or a recorder in tests.
class VoiceOutput {
public:
    // An empty error: everything was played.
    using Finished = std::function<void(const QString &error)>;

    virtual ~VoiceOutput() = default;
    // Starts playing 8 kHz 16-bit mono `pcm` and returns at once; `finished`
    // runs once on the main thread, unless stop() comes first.
    virtual void start(const QByteArray &pcm, Finished finished) = 0;
    virtual void stop() = 0;
};
