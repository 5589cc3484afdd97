// The seedable random generator: uniform integers and floats, seeded from the clock or a fixed seed.
#pragma once

#include <cstdint>
#include <optional>

namespace engine::random {

void setSeed(std::uint32_t seed);
// Seeds from the low 32 bits of the local time in 100-nanosecond ticks, or from the --seed override.
void seedFromClock();
// The seed given last (by setSeed or seedFromClock), so that a run can be recorded and replayed.
std::uint32_t lastSeed();
void overrideClockSeed(std::optional<std::uint32_t> seed);
// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int range(int minInclusive, int maxExclusive);
// Uniform float in [0, 1).
float value();

// Everything the generator of one world holds (platform/core/world_state.h).
struct Generator {
    std::uint32_t state[4] = {123456789u, 362436069u, 521288629u, 88675123u};
    std::uint32_t seedGiven = 0;
    std::optional<std::uint32_t> clockOverride;
};

}  // namespace engine::random
