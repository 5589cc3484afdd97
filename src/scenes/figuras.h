// The scene "figuras": every character, the defenders and a cone lined up in the poses the game shows,
// for looking at the figures (front, back, slide tackle, falls) without playing a run to them.
#pragma once

#include "platform/core/world.h"

namespace zintaro {
void registerFigurasScene(engine::World& world);
}
