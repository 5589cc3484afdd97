// Taps on the left or right half of the screen, and the back key.
#include "play/controlador_inputs.h"

#include <algorithm>

#include "common/stored_keys.h"
#include "platform/render/side_world.h"

namespace zintaro {

void ControladorInputs::onCreate() {
    distSlideHori = static_cast<float>(engine::input::screenWidth() / 5);
    dosPulgares = engine::settings::getInt(keys::kTwoThumbs) == 1;
}

ControladorInputs::Taps ControladorInputs::tapsThisFrame(bool everyFinger) {
    Taps taps;
    const int touches = everyFinger ? engine::input::touchCount() : std::min(engine::input::touchCount(), 1);
    for (int i = 0; i < touches && taps.count < kMaxTaps; ++i) {
        const engine::input::Touch& t = engine::input::touch(i);
        // Only the moment a finger comes down counts; held or lifted fingers do nothing.
        if (t.phase == engine::input::TouchPhase::Began) taps.at[static_cast<std::size_t>(taps.count++)] = t.position;
    }
    return taps;
}

void ControladorInputs::onFrame() {
    // While the fall is played again in its place the back key is the replay's: it ends the replay only.
    if (engine::input::keyDown(engine::input::Key::Escape) && !engine::SideWorld::shown())
        engine::scene::load("inicio");
    const Taps taps = tapsThisFrame(dosPulgares);
    const int half = engine::input::screenWidth() / 2;
    for (int i = 0; i < taps.count; ++i) {
        const engine::Vec2 at = taps.at[static_cast<std::size_t>(i)];
        toquePosIni = at;
        if (at.x < static_cast<float>(half)) {
            controlPers->moverIzquierda();
            pelotaa->pase_izquierda();
        } else if (at.x > static_cast<float>(half)) {
            controlPers->moverDerecha();
            pelotaa->pase_derecha();
        }
    }
}

void ControladorInputs::listFields(engine::Fields& f) const {
    f.add("toquePosIni", toquePosIni);
    f.add("toquePosFin", toquePosFin);
    f.add("distSlideHori", distSlideHori);
    f.add("controlPers", controlPers);
    f.add("pelotaa", pelotaa);
    // dosPulgares is the player's option, not the run's state: left out, so that the checked state of a
    // recorded run does not depend on it (a replay counts every tap the recording holds).
}

}  // namespace zintaro
