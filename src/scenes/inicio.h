// The home scene "inicio", and the parts of it that the character selector scene shares.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class HomeController;
class Inicio;

void registerInicioScene(engine::World& world);

// The ad-mediation kit's event receiver, named as the kit requires.
const engine::Template& plantillaEventosMediacion();

namespace home_parts {

// The home camera with the main menu and the listener, the light and the little pitch the previews
// stand on. The camera stands low behind the pair, as the run will show them: the left runner on the
// left of the screen (a camera in front would show the left lane's character on the right). The
// fly-in then rises into the run's camera pose, where the previews stand just where the runners will.
Inicio& cameraAndStage(engine::World& w);

// The home menu: title, records, Play, the row of Characters, Tutorial and Credits, and the corner
// buttons, bound to `home` and `menu`. The attract run builds it too, over the run it plays.
engine::GameObject& homeMenu(engine::World& w, engine::GameObject& canvas, HomeController& home, Inicio& menu);

// The sound on/off pair of the main menu, in the bottom-left corner of `parent`.
void soundButtons(engine::World& w, engine::GameObject& parent, Inicio& menu);

// The selection menu: the selector, the side panels over the previews, the confirm button and a
// back button bound to `backTarget`.`backOperation` (the selector's own when `backTarget` is null).
// Made inactive, so that the selector is created when the menu first opens.
engine::GameObject& selectionMenu(engine::World& w, engine::GameObject& canvas, HomeController& home,
                                  engine::Component* backTarget, const char* backOperation);

}  // namespace home_parts

}  // namespace zintaro
