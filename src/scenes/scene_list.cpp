// The scene list: one registration per scene.
#include "scenes/scene_list.h"

#include "scenes/gameplay.h"

namespace zintaro {

void registerScenes(engine::World& world) { registerGameplayScene(world); }

}  // namespace zintaro
