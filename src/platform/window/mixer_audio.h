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

// The audio device, opened on a thread of its own so that the window's first frames do not wait for
// it; the first sound played or asked after waits. Without a device it answers as the null backend,
// after one log line (the game then goes on silent).
class MixerAudioDevice : public audio::Backend {
public:
    // Takes the opened device (or writes the line of its absence) once the thread is done, never waiting.
    virtual void settle() = 0;
};

// Starts opening the device and installs it with audio::setBackend.
std::unique_ptr<MixerAudioDevice> openMixerAudio();

}  // namespace engine
