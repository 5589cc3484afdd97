// The stadium around the pitch: stands with a moving crowd, advertising boards, roofs with their lamps,
// floodlight towers, a net in the goal, the evening sky and the floodlit light. Scenery only: no physics
// and no listed fields, so a headless run's state is the same with or without it.
#pragma once

#include "platform/engine.h"

namespace zintaro {

struct StadiumOptions {
    // The scene's scenery that rises out of the ground as the run goes on, and where it stops: the
    // floodlight towers ride on it and reach their height when it does. Null: they simply stand there.
    engine::GameObject* rising = nullptr;
    engine::Vec3 risenPosition{0.0f};
    // The goal of the run, whose posts get a net.
    engine::GameObject* goal = nullptr;
};

// Builds it around the scene's pitch ("Campo"), fits the pitch's painted markings to its size (the
// markings scroll toward the runners with the pitch) and lights the scene's sun for the evening.
void stadium(engine::World& w, const StadiumOptions& options = {});

// A plain box that stood in for a stand: it keeps its place and movement but is no longer drawn, as the
// stadium's stands take its place.
void replacesPlainStand(engine::GameObject& box);

}  // namespace zintaro
