// The SDL2_mixer audio backend: plays the synthesised clips for the game's sound sources.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace engine {

// Opens the audio device and installs itself with audio::setBackend; null, with one log line, when
// there is no device (the game then goes on silent).
std::unique_ptr<audio::Backend> openMixerAudio();

}  // namespace engine
