// The scene list: one registration per scene.
#include "scenes/scene_list.h"

#include "scenes/creditos.h"
#include "scenes/figuras.h"
#include "scenes/gameplay.h"
#include "scenes/inicio.h"
#include "scenes/selector_personajes.h"
#include "scenes/tutorial.h"

namespace zintaro {

// Passes the world to each scene's own registration function in turn; a new scene needs its header
// included above and its call added here.
void registerScenes(engine::World& world) {
    registerGameplayScene(world);
    registerTutorialScene(world);
    registerInicioScene(world);
    registerCreditosScene(world);
    registerSelectorPersonajesScene(world);
    registerFigurasScene(world);
}

}  // namespace zintaro
