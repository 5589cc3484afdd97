// Every scene of the game, registered with the world by name.
#pragma once

#include "platform/core/world.h"

namespace zintaro {
void registerScenes(engine::World& world);
}
