// A tiny scene for checking the runner, the trace and the dump without the game.
#pragma once

#include "platform/core/world.h"

namespace zintaro {
void registerProbeScene(engine::World& world);
}
