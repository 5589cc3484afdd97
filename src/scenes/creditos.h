// The credits scene "creditos".
#pragma once

#include "platform/world.h"

namespace zintaro {
void registerCreditosScene(engine::World& world);
}
