#pragma once
#include "platform/media/MoviePlayback.h"
#include "platform/media/SoundOutput.h"
#include "platform/media/VoiceOutput.h"

#include <QtPlugin>
#include <memory>

// The sound card and the movie player, in a module of its own (over Qt
// Multimedia) that is loaded when the first sound, voice or movie plays, so
// that nothing before it maps the multimedia libraries.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    virtual std::unique_ptr<VoiceOutput> createVoiceOutput() = 0;
    virtual std::unique_ptr<SoundOutput> createSoundOutput() = 0;
    virtual std::unique_ptr<MoviePlayback> createMoviePlayback() = 0;
};

#define TAVORAN_MEDIA_PLAYBACK_IID "tavoran.MediaPlayback/1"
Q_DECLARE_INTERFACE(MediaPlayback, TAVORAN_MEDIA_PLAYBACK_IID)
