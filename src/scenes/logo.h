// The launch scene "logo".
#pragma once

#include "platform/engine.h"

namespace zintaro {
void registerLogoScene(engine::World& world);
}
