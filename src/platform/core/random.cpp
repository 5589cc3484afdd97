// xorshift128 generator: small, fast and the same on every machine.
#include "platform/core/random.h"

#include <chrono>
#include <utility>

#include "platform/core/world_state.h"

namespace engine::random {

namespace {
// The generator of the world that runs on this thread now.
Generator& live() { return WorldState::current().generator; }

std::uint32_t next() {
    std::uint32_t* s = live().state;
    std::uint32_t t = s[3];
    std::uint32_t x = s[0];
    s[3] = s[2];
    s[2] = s[1];
    s[1] = x;
    t ^= t << 11;
    t ^= t >> 8;
    s[0] = t ^ x ^ (x >> 19);
    return s[0];
}
}  // namespace

void setSeed(std::uint32_t seed) {
    std::uint32_t* s = live().state;
    live().seedGiven = seed;
    // Spread the seed over the state as the usual 32-bit initialisation does.
    s[0] = seed;
    s[1] = s[0] * 1812433253u + 1u;
    s[2] = s[1] * 1812433253u + 1u;
    s[3] = s[2] * 1812433253u + 1u;
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

void seedFromClock() {
    if (live().clockOverride) {
        setSeed(*live().clockOverride);
        return;
    }
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() /
        100;
    setSeed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0xffffffffu));
}

std::uint32_t lastSeed() { return live().seedGiven; }

void overrideClockSeed(std::optional<std::uint32_t> seed) { live().clockOverride = seed; }

int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(next() % span);
}

float value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

}  // namespace engine::random
