// The credits scene "creditos".
#pragma once

#include "platform/core/world.h"

namespace zintaro {
void registerCreditosScene(engine::World& world);
}
