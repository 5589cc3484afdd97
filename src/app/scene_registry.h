// Every scene of the game, registered with the world by name.
#pragma once

#include <string_view>

#include "platform/core/world.h"

namespace zintaro::app {

void registerAllScenes(engine::World& world);
// Does for a run started straight into another scene what the launch scene would have done first.
void prepareFirstScene(std::string_view name);

}  // namespace zintaro::app
