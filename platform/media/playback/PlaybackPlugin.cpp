/*
 * Makes the Qt Multimedia side of the voice, sound and movie interfaces; each call returns a new
 * object, which the caller owns and sees only through its interface.
 */
#include "platform/media/playback/PlaybackPlugin.h"

#include "platform/media/playback/AudioSinkVoiceOutput.h"
#include "platform/media/playback/QtMoviePlayback.h"
#include "platform/media/playback/SystemSoundOutput.h"

std::unique_ptr<VoiceOutput> PlaybackPlugin::createVoiceOutput() { return std::make_unique<AudioSinkVoiceOutput>(); }

std::unique_ptr<SoundOutput> PlaybackPlugin::createSoundOutput() { return std::make_unique<SystemSoundOutput>(); }

std::unique_ptr<MoviePlayback> PlaybackPlugin::createMoviePlayback() { return std::make_unique<QtMoviePlayback>(); }
