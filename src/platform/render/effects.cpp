// The queues of bursts and trails between the game and the window's renderer.
#include "platform/render/effects.h"

#include <utility>

#include "platform/core/object.h"

namespace engine::effects {

namespace detail {
Queues& queues() { return WorldState::current().part<Queues>(); }

// Made with every world, so that the first burst of a run takes no memory.
const WorldState::Registration<Queues> kQueuesPart;

void Queues::sceneLoading() {
    burstsTaken = burstCount;
    trailsTaken = trailCount;
}
}  // namespace detail

void burst(const Vec3& at, const Color& color, const Color& accent, int count, float speed) {
    detail::Queues& q = detail::queues();
    q.bursts[static_cast<std::size_t>(q.burstCount) % kQueued] = {at, color, accent, count, speed};
    ++q.burstCount;
}

void trail(GameObject& object, const Color& color, float seconds, float width) {
    detail::Queues& q = detail::queues();
    q.trails[static_cast<std::size_t>(q.trailCount) % kQueued] = {Ref<GameObject>(object), color, seconds, width};
    ++q.trailCount;
}

void dropUntaken() { detail::queues().sceneLoading(); }

std::int64_t burstsAsked() { return detail::queues().burstCount; }
std::int64_t trailsAsked() { return detail::queues().trailCount; }

Burst lastBurst() {
    const detail::Queues& q = detail::queues();
    return q.burstCount == 0 ? Burst{} : q.bursts[static_cast<std::size_t>(q.burstCount - 1) % kQueued];
}

Trail lastTrail() {
    const detail::Queues& q = detail::queues();
    return q.trailCount == 0 ? Trail{} : q.trails[static_cast<std::size_t>(q.trailCount - 1) % kQueued];
}

}  // namespace engine::effects
