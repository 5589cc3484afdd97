// Starting and ending the show run, and the idle time that leads to it.
#include "replay/attract_mode.h"

#include <utility>

#include "characters/home_pair.h"
#include "characters/roster_models.h"
#include "common/stored_keys.h"
#include "frontend/home_controller.h"
#include "replay/autopilot.h"
#include "replay/run_modes.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {
// Idle time on the home menu leads into a show run, and input, a fall or a time limit leads back
// to the home scene. Each way passes through a scene load, so what must outlast it sits in two
// namespace variables: the autopilot setting to put back and the name of a button to press. The
// attract flag in the run modes tells both components whether a show is on.
bool autopilotBefore = false;
// The button of the menu over the show that ended it, to press on the home menu.
std::string pressOnReturn;
}  // namespace

bool playerInputThisFrame() {
    // The two synthetic fingers are skipped because the show's own taps would otherwise end it at
    // once.
    for (int i = 0; i < engine::input::touchCount(); ++i) {
        const engine::input::Touch& t = engine::input::touch(i);
        if (t.fingerId != Autopilot::kFinger && t.fingerId != kWatchFinger &&
            t.phase == engine::input::TouchPhase::Began)
            return true;
    }
    for (int k = 0; k < static_cast<int>(engine::input::Key::Count); ++k)
        if (engine::input::keyDown(static_cast<engine::input::Key>(k))) return true;
    return false;
}

void beginAttractRun() {
    engine::World::current().setPlayedForShow(true);
    // Scratch storage must begin before the pair is written below, or the show would overwrite the
    // player's stored selection.
    engine::settings::beginScratch();
    // The show runs the pair the home screen shows (a fresh install has stored none yet).
    std::int32_t left = 0, right = 1;
    homePairIds(engine::settings::getInt(keys::kSelCharIdLeft), engine::settings::getInt(keys::kSelCharIdRight),
                static_cast<std::int32_t>(characterModels().size()), left, right);
    engine::settings::setInt(keys::kSelCharIdLeft, left);
    engine::settings::setInt(keys::kSelCharIdRight, right);
    RunModes& modes = runModes();
    // Saved before it is overwritten. The attract check in the timer keeps a second start from
    // saving the show's own `true` here.
    autopilotBefore = modes.autopilot;
    modes.attract = true;
    modes.autopilot = true;
    modes.recording = false;
    engine::log::info("attract: the autopilot plays a run for show");
    engine::scene::load("gameplay");
}

void AttractTimer::onStart() {
    // Taking the name also empties it, so a later visit to the home scene doesn't press the button
    // again.
    const std::string pressed = std::exchange(pressOnReturn, std::string());
    if (pressed.empty()) return;
    HomeController* h = home.get();
    if (h && h->homeMenu && !h->homeMenu->activeSelf()) h->ChangeState(0);
    engine::GameObject* o = engine::scene::find(pressed);
    engine::Button* button = o ? o->get<engine::Button>() : nullptr;
    if (button) {
        button->click();
    } else {
        engine::log::warning("attract: the home menu has no button \"" + pressed + "\" to press");
    }
}

void AttractTimer::onFrame() {
    const HomeController* h = home.get();
    // With no HomeController to ask, the menu counts as shown and the idle time runs.
    const bool homeMenuShown = !h || (h->homeMenu && h->homeMenu->activeSelf() && !h->flagToPlay);
    // A touch is in its Began phase only at the start, so a finger resting on the screen needs
    // this separate test to count as input.
    const bool held = engine::input::touchCount() > 0;
    if (!homeMenuShown || held || playerInputThisFrame()) {
        sinEntrada = 0.0f;
        return;
    }
    // Unscaled time keeps the count in real seconds whatever the game's time scale is.
    sinEntrada += engine::time::unscaledDeltaTime();
    if (sinEntrada >= esperaSegundos && !runModes().attract) {
        sinEntrada = 0.0f;
        beginAttractRun();
    }
}

void AttractTimer::listFields(engine::Fields& f) const {
    f.add("home", home);
    f.add("esperaSegundos", esperaSegundos);
    f.add("sinEntrada", sinEntrada);
}

void AttractMode::terminar() {
    // Outside a show this does nothing, so a second call can't restore the modes or load the home
    // scene again.
    if (!runModes().attract) return;
    RunModes& modes = runModes();
    modes.attract = false;
    modes.autopilot = autopilotBefore;
    modes.recording = true;
    engine::settings::endScratch();
    engine::World::current().setPlayedForShow(false);
    engine::scene::load("inicio");
}

void AttractMode::pulsar(int boton) {
    // An index outside `botones` still ends the show, but leaves no button to press. The name is
    // stored before `terminar` asks for the scene in which it is read.
    if (boton >= 0 && static_cast<std::size_t>(boton) < botones.size())
        pressOnReturn = botones[static_cast<std::size_t>(boton)];
    terminar();
}

void AttractMode::onFrame() {
    if (!runModes().attract) return;
    segundos += engine::time::unscaledDeltaTime();
    const ControladorJuego* j = juego.get();
    // A fall ends the show before the game-over screen could report anything.
    if (playerInputThisFrame() || (j && !j->unaVez) || segundos >= maxSegundos) terminar();
}

void AttractMode::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("maxSegundos", maxSegundos);
    f.add("segundos", segundos);
    f.add("botones", botones);
}

void AttractMode::listOperations(engine::Operations& ops) {
    ops.add("terminar", [this] { terminar(); });
    ops.addWithInt("pulsar", [this](int boton) { pulsar(boton); });
}

}  // namespace zintaro
