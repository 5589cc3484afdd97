// The SDL2_mixer audio backend: plays the clips the game's presentation table makes for its sources.
//
// Feature checklist of the audio backends:
//   [x] sound out                      (clips resampled to the device's rate; the null backend: [ ])
//   [x] play / stop per source         (a source that plays again starts over on its channel)
//   [x] looping sources
//   [x] volume per source
//   [x] listener on / off              (as the master volume)
//   [ ] clips by file                  (clips are made in code; a clip with no maker plays a soft blip)
#pragma once

#include <memory>

#include "platform/audio.h"

namespace engine {

// Opens the audio device and installs itself with audio::setBackend; null, with one log line, when
// there is no device (the game then goes on silent).
std::unique_ptr<audio::Backend> openMixerAudio();

}  // namespace engine
