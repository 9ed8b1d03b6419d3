#include "platform/media/MediaPlaybackModule.h"

#include "platform/core/Dispatch.h"

#include <QPluginLoader>
#include <QWidget>

namespace {

class AbsentVoiceOutput : public VoiceOutput {
public:
    explicit AbsentVoiceOutput(const QString &reason) : m_reason(reason) {}
    void start(const QByteArray &, Finished finished) override
    {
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
    void vibrate() override {}

private:
    const QString m_reason;
};

class AbsentMoviePlayback : public MoviePlayback {
public:
    explicit AbsentMoviePlayback(const QString &reason) : m_reason(reason) {}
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

MediaPlayback *loadPlayback()
{
    // Never unloaded: the multimedia libraries stay mapped until the process ends.
    static QPluginLoader loader(QStringLiteral(TAVORAN_MEDIA_PLAYBACK_MODULE));
    if (auto *playback = qobject_cast<MediaPlayback *>(loader.instance()))
        return playback;
    const QString reason = QStringLiteral("The playback module cannot be loaded: %1").arg(loader.errorString());
    qCritical("%s", qPrintable(reason));
    static AbsentPlayback absent(reason);
    return &absent;
}

}  // namespace

MediaPlayback &MediaPlaybackModule::playback()
{
    static MediaPlayback *const playback = loadPlayback();
    return *playback;
}
