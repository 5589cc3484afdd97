// Flourishes for the eye alone: bursts of bits and short trails behind moving objects. The window's
// renderer draws them with its own random numbers; they keep no state in the world, so a run plays,
// hashes and replays the same with them or without them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world_state.h"

namespace engine {
class GameObject;
using Color = glm::vec4;
}  // namespace engine

namespace engine::effects {

// `count` bits thrown up and out from `at` at about `speed` units a second, falling back under gravity,
// some in `color` and some in `accent`. They fly in real time, through a hit-stop.
struct Burst {
    Vec3 at{0.0f};
    Color color{1.0f};
    Color accent{1.0f};
    int count = 0;
    float speed = 0.0f;
};

// A ribbon behind `object` for the next `seconds` of game time, `width` units wide at its head.
struct Trail {
    Ref<GameObject> object;
    Color color{1.0f};
    float seconds = 0.0f;
    float width = 0.0f;
};

constexpr std::size_t kQueued = 8;

void burst(const Vec3& at, const Color& color, const Color& accent, int count, float speed);
void trail(GameObject& object, const Color& color, float seconds, float width);

// How many were asked for since the program started (a queue left unread keeps only the latest).
std::int64_t burstsAsked();
std::int64_t trailsAsked();
// The latest asked for; empty values before the first.
Burst lastBurst();
Trail lastTrail();

// The renderer's side: hands over what was asked for since the last call, oldest first, and forgets it.
template <typename Visit>
void takeBursts(Visit&& visit);
template <typename Visit>
void takeTrails(Visit&& visit);

namespace detail {
// A world's bursts and trails; those the renderer has not taken when a scene is loaded are dropped.
struct Queues : WorldState::Part {
    void sceneLoading() override;
    std::array<Burst, kQueued> bursts{};
    std::array<Trail, kQueued> trails{};
    std::int64_t burstCount = 0, trailCount = 0;    // asked for in all
    std::int64_t burstsTaken = 0, trailsTaken = 0;  // handed to the renderer
};
Queues& queues();
}  // namespace detail

// Forgets what the renderer has not taken yet (a scene load: nothing of the last scene flies into the next).
void dropUntaken();

template <typename Visit>
void takeBursts(Visit&& visit) {
    detail::Queues& q = detail::queues();
    if (q.burstCount - q.burstsTaken > static_cast<std::int64_t>(kQueued))
        q.burstsTaken = q.burstCount - static_cast<std::int64_t>(kQueued);
    for (; q.burstsTaken < q.burstCount; ++q.burstsTaken)
        visit(q.bursts[static_cast<std::size_t>(q.burstsTaken) % kQueued]);
}

template <typename Visit>
void takeTrails(Visit&& visit) {
    detail::Queues& q = detail::queues();
    if (q.trailCount - q.trailsTaken > static_cast<std::int64_t>(kQueued))
        q.trailsTaken = q.trailCount - static_cast<std::int64_t>(kQueued);
    for (; q.trailsTaken < q.trailCount; ++q.trailsTaken)
        visit(q.trails[static_cast<std::size_t>(q.trailsTaken) % kQueued]);
}

}  // namespace engine::effects
