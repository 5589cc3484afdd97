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

// Everything the generator holds. A second world draws from a generator of its own
// (platform/core/side_world.h): it keeps one of these and exchanges it with the generator's while it runs.
struct Parked {
    std::uint32_t state[4] = {123456789u, 362436069u, 521288629u, 88675123u};
    std::uint32_t seedGiven = 0;
    std::optional<std::uint32_t> clockOverride;
};
void swapParked(Parked& parked);

}  // namespace engine::random
