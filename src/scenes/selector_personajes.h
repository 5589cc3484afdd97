// The character selector scene "selectorPersonajes".
#pragma once

#include "platform/core/world.h"

namespace zintaro {
void registerSelectorPersonajesScene(engine::World& world);
}
