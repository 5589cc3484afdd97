// The audio device: SDL's audio output fed by our own mixer with the clips the game's presentation
// table makes for its sources.
//
// Feature checklist of the audio backends:
//   [x] sound out                      (SDL converts the mix to the device's rate; the null backend: [ ])
//   [x] play / stop per source         (a source that plays again starts over on its channel)
//   [x] looping sources
//   [x] volume per source
//   [x] listener on / off              (as the master volume)
//   [ ] clips by file                  (clips are made in code; a clip with no maker plays a soft blip)
#pragma once

#include <memory>

#include "platform/audio/audio_opening.h"

namespace engine {

// Starts opening the device and making the clips on a thread of its own, and installs it at once with
// audio::setBackend; no frame waits for it (see audio::OpeningBackend for the sources played meanwhile).
// Without a device it answers as the null backend, after one log line (the game then goes on silent).
std::unique_ptr<audio::OpeningBackend> openSdlAudio();

}  // namespace engine
