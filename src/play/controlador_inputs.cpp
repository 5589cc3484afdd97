// Taps on the left or right half of the screen, and the back key.
#include "play/controlador_inputs.h"

namespace zintaro {

void ControladorInputs::onCreate() { distSlideHori = static_cast<float>(engine::input::screenWidth() / 5); }

void ControladorInputs::onFrame() {
    if (engine::input::keyDown(engine::input::Key::Escape)) engine::scene::load("inicio");
    if (engine::input::touchCount() == 0) return;
    const engine::input::Touch& t = engine::input::touch(0);
    // Only the moment a finger comes down counts; held or lifted fingers do nothing.
    if (t.phase != engine::input::TouchPhase::Began) return;
    toquePosIni = t.position;
    const int half = engine::input::screenWidth() / 2;
    if (t.position.x < static_cast<float>(half)) {
        controlPers->moverIzquierda();
        pelotaa->pase_izquierda();
    } else if (t.position.x > static_cast<float>(half)) {
        controlPers->moverDerecha();
        pelotaa->pase_derecha();
    }
}

void ControladorInputs::listFields(engine::Fields& f) const {
    f.add("toquePosIni", toquePosIni);
    f.add("toquePosFin", toquePosFin);
    f.add("distSlideHori", distSlideHori);
    f.add("controlPers", controlPers);
    f.add("pelotaa", pelotaa);
}

}  // namespace zintaro
