/*
 * Plays each sound with an object of its own, so several can sound at once. The object waits until
 * its file is ready, plays it, reports through end() and deletes itself; nothing else here keeps a
 * pointer to it. With no audio output at all, the failure is reported from the event loop instead.
 */
#include "platform/media/playback/SystemSoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>

namespace {

constexpr int kStartTimeoutMs = 1000;

// One sound under way: it ends once, at an error, at its end, or when it
// has not started in time, and then deletes itself.
class PlayingSound : public QSoundEffect {
public:
    PlayingSound(const QUrl &file, SoundOutput::Finished finished)
        : QSoundEffect(QMediaDevices::defaultAudioOutput()), m_finished(std::move(finished))
    {
        connect(this, &QSoundEffect::statusChanged, this, [this] {
            if (status() == QSoundEffect::Error)
                end(QStringLiteral("the sound cannot be played"));
            else if (status() == QSoundEffect::Ready)
                play();
        });
        // The signal comes at the start as well as at the end; only falling silent ends the sound.
        connect(this, &QSoundEffect::playingChanged, this, [this] {
            if (!isPlaying())
                end({});
        });
        // A sound that is already over is silent too, but m_ended then keeps this from reporting
        // again.
        QTimer::singleShot(kStartTimeoutMs, this, [this] {
            if (!isPlaying())
                end(QStringLiteral("the sound did not start"));
        });
        // Set last, so that the handlers above are connected before loading can change the status.
        setSource(file);
    }

private:
    void end(const QString &error)
    {
        if (m_ended)
            return;
        m_ended = true;
        // Deferred, because end() is called from handlers of this object's own signals.
        deleteLater();
        m_finished(error);
    }

    SoundOutput::Finished m_finished;
    bool m_ended = false;
};

}  // namespace

void SystemSoundOutput::play(const QUrl &file, Finished finished)
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        QTimer::singleShot(0, [finished] { finished(QStringLiteral("there is no sound output")); });
        return;
    }
    new PlayingSound(file, std::move(finished));
}
