// The scenes the program knows.
#include "app/scene_registry.h"

#include "scenes/probe.h"

namespace zintaro::app {

void registerAllScenes(engine::World& world) { registerProbeScene(world); }

}  // namespace zintaro::app
