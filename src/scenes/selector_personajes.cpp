// The scene "selectorPersonajes": the home scene's stage and selection menu on their own, with a state
// controller of their own so that the confirm flies into a run as it does at home.
#include "scenes/selector_personajes.h"

#include "common/object_names.h"
#include "frontend/cargar_escena.h"
#include "frontend/home_controller.h"
#include "frontend/inicio.h"
#include "scenes/inicio.h"
#include "scenes/scene_ui.h"

namespace zintaro {

namespace {

using engine::GameObject;

constexpr float kFlyInSpeed = 0.8f;

void construirSelectorPersonajes(engine::World& w) {
    Inicio& menu = home_parts::cameraAndStage(w);
    GameObject& canvas = scene_ui::canvas(w, "Canvas");

    GameObject& stateObject = w.create(names::kStateController);
    HomeController& home = stateObject.add<HomeController>();
    home.cam = *menu.object().get<engine::Camera>();
    home.speed = kFlyInSpeed;

    // The controller's state rewrites "LastScene" with this scene's name, so back goes home by name.
    CargarEscena& back = w.create("Volver").add<CargarEscena>();
    back.escena = "inicio";
    GameObject& selection = home_parts::selectionMenu(w, canvas, home, &back, "Cargar");
    // The selection is this scene's only menu: whatever state the controller opens in shows it, and the
    // fly-in hides it.
    home.homeMenu = selection;
    home.selectionMenu = selection;
    home_parts::soundButtons(w, canvas, menu);
}

}  // namespace

void registerSelectorPersonajesScene(engine::World& world) {
    world.registerScene("selectorPersonajes", construirSelectorPersonajes);
}

}  // namespace zintaro
