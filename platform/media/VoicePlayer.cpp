#include "platform/media/VoicePlayer.h"

#include "platform/core/Dispatch.h"
#include "platform/media/AmrDecoding.h"
#include "platform/media/MediaPlaybackModule.h"

#include <QFile>

VoicePlayer &VoicePlayer::shared()
{
    static VoicePlayer player;
    return player;
}

VoiceOutput &VoicePlayer::output()
{
    if (m_replaced)
        return *m_replaced;
    static const std::unique_ptr<VoiceOutput> system = MediaPlaybackModule::playback().createVoiceOutput();
    return *system;
}

void VoicePlayer::play(const QString &path, QObject *context, Completion completion)
{
    stop();
    const quint64 serial = ++m_serial;
    m_playing = true;
    m_context = context;
    m_completion = std::move(completion);
    // Ends this voice, unless another has begun since.
    auto ended = [this, serial](const QString &error) {
        if (serial == m_serial)
            end(error.isEmpty() ? End::Played : End::Failed, error);
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString error = QStringLiteral("the voice file cannot be read: %1").arg(file.errorString());
        // Not before play() has returned.
        dispatch::mainAsync([ended, error] { ended(error); });
        return;
    }
    const AmrDecoding::Decoded decoded = AmrDecoding::decode(file.readAll());
    if (!decoded.error.isEmpty()) {
        dispatch::mainAsync([ended, error = decoded.error] { ended(error); });
        return;
    }
    output().start(decoded.pcm, ended);
}

void VoicePlayer::stop()
{
    if (!m_playing)
        return;
    output().stop();
    end(End::Stopped, {});
}

void VoicePlayer::end(End how, const QString &error)
{
    if (!m_playing)
        return;
    m_playing = false;
    if (!error.isEmpty())
        qWarning("the voice message did not play: %s", qPrintable(error));
    const QPointer<QObject> context = std::exchange(m_context, nullptr);
    const Completion completion = std::exchange(m_completion, {});
    if (context && completion)
        completion(how, error);
}
