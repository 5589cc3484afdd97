// The warm-up panel follows the run controller's level and its timer to the next level-up.
#include "run/warm_up.h"

#include <algorithm>

#include "play/personaje.h"
#include "run/controlador_juego.h"
#include "run/level_table.h"

namespace zintaro {

// An empty runner reference counts as up, so only a runner that is present and no longer vivo ends
// the warm-up before the level does.
bool WarmUp::warmingUp(const ControladorJuego& game) {
    const Personaje* right = game.personajeD.get();
    const Personaje* left = game.personajeI.get();
    const bool up = (!right || right->vivo) && (!left || left->vivo);
    return up && niveles::unidadesPorPaso(game.nivel) == 0;
}

float WarmUp::progress(const ControladorJuego& game) {
    // With no time to wait the bar counts as full, which also keeps zero out of the division.
    if (game.tiempoSubirNivel <= 0.0f) return 1.0f;
    // A timer of 3 against 12 gives 0.25; one past 12 stays at 1.
    return std::clamp(game.timerNivel / game.tiempoSubirNivel, 0.0f, 1.0f);
}

void WarmUp::onFrame() {
    const ControladorJuego* game = juego.get();
    engine::GameObject* shown = panel.get();
    if (!game || !shown) return;
    const bool warming = warmingUp(*game);
    if (shown->activeSelf() != warming) shown->setActive(warming);
    // The panel works without a bar. A hidden bar keeps its last width.
    if (engine::GameObject* bar = fill.get(); bar && warming) {
        const engine::Vec3 scale = bar->localScale();
        bar->setLocalScale(engine::Vec3(progress(*game), scale.y, scale.z));
    }
}

void WarmUp::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("panel", panel);
    f.add("fill", fill);
}

}  // namespace zintaro
