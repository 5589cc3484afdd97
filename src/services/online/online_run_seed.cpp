// The next run's seed, kept per world.
#include "services/online/online_run_seed.h"

#include "platform/core/world_state.h"

namespace zintaro::online {

namespace {
// Keeps one optional seed in each world's state, so the getter and setter act on the world current
// on the calling thread; a new world starts with none.
struct RunSeed : engine::WorldState::Part {
    std::optional<std::uint32_t> seed;
};
const engine::WorldState::Registration<RunSeed> kRunSeedPart;
}  // namespace

std::optional<std::uint32_t> nextRunSeed() { return engine::WorldState::current().part<RunSeed>().seed; }
void setNextRunSeed(std::optional<std::uint32_t> seed) { engine::WorldState::current().part<RunSeed>().seed = seed; }

}  // namespace zintaro::online
