// Every scene of the game, registered with the world by name.
#pragma once

#include "platform/world.h"

namespace zintaro::app {
void registerAllScenes(engine::World& world);
}
