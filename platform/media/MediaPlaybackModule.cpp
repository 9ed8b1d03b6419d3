/*
 * Gives access to the playback module, and defines a playback that plays nothing. AbsentPlayback
 * carries a reason text and passes it to each output it creates; these answer a start or play with
 * that reason through the usual callback, so callers need no separate path for missing playback.
 */
#include "platform/media/MediaPlaybackModule.h"

#include "platform/core/Dispatch.h"
#include "platform/core/PluginModule.h"

#include <QWidget>

namespace {

class AbsentVoiceOutput : public VoiceOutput {
public:
    explicit AbsentVoiceOutput(const QString &reason) : m_reason(reason) {}
    void start(const QByteArray &, Finished finished) override
    {
        // The callback and a copy of the reason travel with the task, so the answer does not
        // depend on this object still being there.
        dispatch::mainAsync([finished = std::move(finished), reason = m_reason] { finished(reason); });
    }
    void stop() override {}

private:
    const QString m_reason;
};

class AbsentSoundOutput : public SoundOutput {
public:
    explicit AbsentSoundOutput(const QString &reason) : m_reason(reason) {}
    void play(const QUrl &, Finished finished) override
    {
        dispatch::mainAsync([finished = std::move(finished), reason = m_reason] { finished(reason); });
    }
    // There is no callback to carry the reason, so the call simply has no effect.
    void vibrate() override {}

private:
    const QString m_reason;
};

class AbsentMoviePlayback : public MoviePlayback {
public:
    explicit AbsentMoviePlayback(const QString &reason) : m_reason(reason) {}
    // An empty widget and not null, so callers can lay it out as usual. It is a member, so the
    // pointer is valid only as long as this object.
    QWidget *videoWidget() override { return &m_picture; }
    void start(const QString &, Loaded loaded) override
    {
        dispatch::mainAsync([loaded = std::move(loaded), reason = m_reason] { loaded(reason); });
    }
    void stop() override {}

private:
    const QString m_reason;
    QWidget m_picture;
};

class AbsentPlayback : public MediaPlayback {
public:
    explicit AbsentPlayback(const QString &reason) : m_reason(reason) {}
    std::unique_ptr<VoiceOutput> createVoiceOutput() override { return std::make_unique<AbsentVoiceOutput>(m_reason); }
    std::unique_ptr<SoundOutput> createSoundOutput() override { return std::make_unique<AbsentSoundOutput>(m_reason); }
    std::unique_ptr<MoviePlayback> createMoviePlayback() override
    {
        return std::make_unique<AbsentMoviePlayback>(m_reason);
    }

private:
    const QString m_reason;
};

}  // namespace

MediaPlayback &MediaPlaybackModule::playback()
{
    // AbsentPlayback is named as the second type, next to the interface; the result is a
    // reference, so callers have no null to test for.
    return PluginModule::entry<MediaPlayback, AbsentPlayback>(
        QStringLiteral(TAVORAN_MEDIA_PLAYBACK_MODULE), QStringLiteral("playback"));
}
