// The tutorial scene "Tutorial".
#pragma once

#include "platform/core/world.h"

namespace zintaro {

void registerTutorialScene(engine::World& world);

}  // namespace zintaro
