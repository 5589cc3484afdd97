// The character selector scene "selectorPersonajes".
#pragma once

#include "platform/world.h"

namespace zintaro {
void registerSelectorPersonajesScene(engine::World& world);
}
