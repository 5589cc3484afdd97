// The online orders of the next run and of the launch, per world.
#include "services/online/online_orders.h"

#include "platform/core/world_state.h"

namespace zintaro::online {

namespace {
struct Orders : engine::WorldState::Part {
    std::optional<RacedRun> raced;
    LaunchOrder launch;
};
const engine::WorldState::Registration<Orders> kOrdersPart;
Orders& orders() { return engine::WorldState::current().part<Orders>(); }
}  // namespace

void setRacedRun(RacedRun run) { orders().raced = std::move(run); }

std::optional<RacedRun> takeRacedRun() {
    std::optional<RacedRun> run;
    // The swap leaves the stored optional empty, so a second call returns nothing; moving out of
    // it would leave it holding a moved-from run.
    run.swap(orders().raced);
    return run;
}

void setLaunchOrder(LaunchOrder order) { orders().launch = order; }

LaunchOrder takeLaunchOrder() {
    LaunchOrder order = orders().launch;
    orders().launch = {};
    return order;
}

// Looks without taking: the reference is to the world's stored order, so it reads as Kind::None
// once takeLaunchOrder has run.
const LaunchOrder& launchOrder() { return orders().launch; }

}  // namespace zintaro::online
