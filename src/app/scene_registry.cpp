// The scenes the program knows.
#include "app/scene_registry.h"

#include "scenes/logo.h"
#include "scenes/probe.h"
#include "scenes/scene_list.h"

namespace zintaro::app {

void registerAllScenes(engine::World& world) {
    registerLogoScene(world);
    registerScenes(world);
    registerProbeScene(world);
}

}  // namespace zintaro::app
