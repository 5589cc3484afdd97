// The game's sounds, synthesised at start so that no sound file has to ship or be fetched.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::sound {

constexpr int kSampleRate = 44100;

// Interleaved stereo 16-bit samples.
struct Clip {
    std::vector<std::int16_t> samples;
    double seconds() const { return static_cast<double>(samples.size()) / 2.0 / kSampleRate; }
};

// "pase", "caida", "awww", "silbato", "musica"; false for any other name.
bool synthesise(std::string_view name, Clip& clip);
// The soft sound played for a clip the game asks for but the project has not made.
Clip blip();

}  // namespace engine::sound
