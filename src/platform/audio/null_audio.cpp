// The null audio backend: a looping source plays on, a one-shot is over as soon as it starts.
#include "platform/audio/null_audio.h"

namespace engine::audio {

bool NullBackend::isPlaying(const AudioSource& source) const { return source.loop; }

}  // namespace engine::audio
