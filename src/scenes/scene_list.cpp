// The scene list: one registration per scene.
#include "scenes/scene_list.h"

#include "scenes/gameplay.h"
#include "scenes/tutorial.h"

namespace zintaro {

void registerScenes(engine::World& world) {
    registerGameplayScene(world);
    registerTutorialScene(world);
}

}  // namespace zintaro
