/*
 * Plays one voice file at a time: play() ends the previous voice, a worker reads and decodes the
 * file, and the main thread hands the samples to the output. Each play() takes a new serial number
 * which the later steps compare with the current one, so answers for an earlier voice are dropped.
 * Every ending goes through end().
 */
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

namespace {

// Reads no more of the file than it takes to tell whether it is too long.
AmrDecoding::Decoded readAndDecode(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("the voice file cannot be read: %1").arg(file.errorString())};
    return AmrDecoding::decode(file.read(AmrDecoding::bytesToJudge));
}

}  // namespace

VoiceOutput &VoicePlayer::output()
{
    if (m_replaced)
        return *m_replaced;
    static const std::unique_ptr<VoiceOutput> system = MediaPlaybackModule::playback().createVoiceOutput();
    return *system;
}

void VoicePlayer::play(const QString &path, QObject *context, Completion completion)
{
    // Comes before the new completion is stored, so the old voice's completion is the one told
    // Stopped.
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
    // Decoding a long file takes a while: never on the main thread.
    dispatch::globalAsync([this, path, serial, ended] {
        const AmrDecoding::Decoded decoded = readAndDecode(path);
        dispatch::mainAsync([this, serial, ended, decoded] {
            // stop() leaves the serial as it is, so m_playing is checked too; otherwise a voice
            // stopped while decoding would still sound.
            if (serial != m_serial || !m_playing)
                return;
            if (!decoded.error.isEmpty())
                return ended(decoded.error);
            m_sounding = true;
            output().start(decoded.pcm, ended);
        });
    });
}

void VoicePlayer::stop()
{
    if (!m_playing)
        return;
    // During decoding the output has nothing of this voice yet.
    if (m_sounding)
        output().stop();
    end(End::Stopped, {});
}

void VoicePlayer::end(End how, const QString &error)
{
    if (!m_playing)
        return;
    m_playing = false;
    m_sounding = false;
    if (!error.isEmpty())
        qWarning("the voice message did not play: %s", qPrintable(error));
    // Moved out before the call, so the completion may itself call play() without its new context
    // and completion being wiped afterwards.
    const QPointer<QObject> context = std::exchange(m_context, nullptr);
    const Completion completion = std::exchange(m_completion, {});
    if (context && completion)
        completion(how, error);
}
