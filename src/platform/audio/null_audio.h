// The null audio backend: what sound sources do when no audio device plays them (headless runs, a
// machine without a device).
//
// Feature checklist of the audio backends:
//   [ ] sound out                      (the SDL audio backend: [x])
//   [x] play / stop per source         (nothing is heard; the source's state and the trace still change)
//   [x] looping sources                (a looping source reads playing until stopped; a one-shot is over at once)
//   [ ] volume per source
//   [ ] listener on / off              (nothing to switch)
#pragma once

#include "platform/audio/audio.h"

namespace engine::audio {

class NullBackend final : public Backend {
public:
    void play(const AudioSource&) override {}
    void stop(const AudioSource&) override {}
    bool isPlaying(const AudioSource& source) const override;
    void setListenerEnabled(bool) override {}
};

}  // namespace engine::audio
