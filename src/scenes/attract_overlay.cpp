// The attract run's menu: the home menu's own builder, its buttons handed to the show.
#include "scenes/attract_overlay.h"

#include <string>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "frontend/home_controller.h"
#include "frontend/inicio.h"
#include "replay/attract_mode.h"
#include "run/controlador_juego.h"
#include "run/sonido_fondo.h"
#include "scenes/inicio.h"
#include "scenes/scene_ui.h"

namespace zintaro {

namespace {

// Above the run's canvas and its pause panel.
constexpr int kOverRunSortOrder = 10;
// Degrees down from the horizon (a run's camera: 19.5).
constexpr float kShowCameraPitch = 34.0f;

void handButtonsTo(engine::GameObject& o, AttractMode& show) {
    if (engine::Button* b = o.get<engine::Button>()) {
        b->bind(show, "pulsar", static_cast<int>(show.botones.size()));
        show.botones.push_back(o.name());
    }
    for (engine::GameObject* child : o.children()) handButtonsTo(*child, show);
}

}  // namespace

void buildAttractOverlay(engine::World& w, ControladorJuego& game) {
    AttractMode& show = w.create("ModoExhibicion").add<AttractMode>();
    show.juego = game;

    // The home menu's builder binds its buttons and labels to a home controller and a main menu:
    // these stand-ins take them and never wake (their object stays inactive).
    engine::GameObject& standIns = w.create("MenuInicioExhibicion");
    standIns.setActive(false);
    HomeController& home = standIns.add<HomeController>();
    Inicio& menu = standIns.add<Inicio>();

    engine::GameObject& canvas = scene_ui::canvas(w, "CanvasExhibicion");
    canvas.get<engine::Canvas>()->sortOrder = kOverRunSortOrder;
    engine::GameObject& panel = home_parts::homeMenu(w, canvas, home, menu);
    handButtonsTo(panel, show);

    // The labels the main menu would fill, from the player's own store (the show's writes are apart).
    if (engine::Label* l = menu.record.get()) l->text = recordText(engine::settings::getInt(keys::kRecord));
    if (engine::Label* l = menu.metrosTotales.get())
        l->text = totalText(engine::settings::getInt(keys::kMetrosTotales));
    bool soundOn = true;
    if (engine::GameObject* music = w.find(names::kMusicaDeFondoCopia))
        if (const sonidoFondo* s = music->get<sonidoFondo>()) soundOn = s->conSinSonido;
    if (engine::Button* b = menu.conSonido.get()) b->object().setActive(soundOn);
    if (engine::Button* b = menu.sinSonido.get()) b->object().setActive(!soundOn);

    // The camera looks down a little more than in a run, so the pair runs in the band between the
    // records and the Play button rather than behind the buttons.
    if (engine::GameObject* camera = w.find(names::kMainCamera))
        camera->setLocalRotation(engine::eulerDegrees(kShowCameraPitch, 0.0f, 0.0f));

    // The run's score would sit under the title; a show has no pause (the pause controller passes
    // over a button that is gone).
    for (engine::Label* l : {game.marcador.get(), game.Sombramarcador.get()})
        if (l) l->object().setActive(false);
    if (engine::GameObject* pause = w.find("botonPausa")) w.destroy(*pause);
}

}  // namespace zintaro
