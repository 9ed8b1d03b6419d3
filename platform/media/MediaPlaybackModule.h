#pragma once
#include "platform/media/MediaPlayback.h"

// The playback module, loaded on first use.
namespace MediaPlaybackModule {

// The playback. When the module cannot be loaded, the reason is logged once
// and every sound, voice and movie fails with it.
MediaPlayback &playback();

}  // namespace MediaPlaybackModule
