#pragma once
#include "platform/media/MediaPlayback.h"

#include <QObject>

// The module's entry: sound, voice and movies over Qt Multimedia.
class PlaybackPlugin : public QObject, public MediaPlayback {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TAVORAN_MEDIA_PLAYBACK_IID)
    Q_INTERFACES(MediaPlayback)
public:
    std::unique_ptr<VoiceOutput> createVoiceOutput() override;
    std::unique_ptr<SoundOutput> createSoundOutput() override;
    std::unique_ptr<MoviePlayback> createMoviePlayback() override;
};
