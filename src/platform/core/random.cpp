// xorshift128 generator: small, fast and the same on every machine.
#include "platform/core/random.h"

#include <chrono>
#include <utility>

namespace engine::random {

namespace {
std::uint32_t s[4] = {123456789u, 362436069u, 521288629u, 88675123u};
std::optional<std::uint32_t> clockOverride;
std::uint32_t seedGiven = 0;

std::uint32_t next() {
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
    seedGiven = seed;
    // Spread the seed over the state as the usual 32-bit initialisation does.
    s[0] = seed;
    s[1] = s[0] * 1812433253u + 1u;
    s[2] = s[1] * 1812433253u + 1u;
    s[3] = s[2] * 1812433253u + 1u;
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

void seedFromClock() {
    if (clockOverride) {
        setSeed(*clockOverride);
        return;
    }
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() /
        100;
    setSeed(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0xffffffffu));
}

std::uint32_t lastSeed() { return seedGiven; }

void overrideClockSeed(std::optional<std::uint32_t> seed) { clockOverride = seed; }

int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive - minInclusive);
    return minInclusive + static_cast<int>(next() % span);
}

void swapParked(Parked& p) {
    for (int i = 0; i < 4; ++i) std::swap(s[i], p.state[i]);
    std::swap(seedGiven, p.seedGiven);
    std::swap(clockOverride, p.clockOverride);
}

float value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

}  // namespace engine::random
