// The pass's trail and kick, started when the ball's direction turns.
#include "play/pase_visible.h"

#include <cmath>

#include "play/pelotica.h"
#include "play/personaje.h"

namespace zintaro {

// Compares the ball's direction with the last one seen on each frame; a change starts a trail and,
// if the passer is near enough, a kick whose pose value falls from 1 to 0. The direction at the
// start is recorded here so that it does not count as a pass. The runner being posed is remembered
// in `pateando`, which posePatada writes to.
void PaseVisible::onStart() {
    if (const pelotica* p = pelota.get()) ultimoCarril = p->carril;
}

void PaseVisible::posePatada(float valor) {
    if (const Personaje* runner = pateando.get())
        if (engine::Animator* a = runner->object().getInChildren<engine::Animator>()) a->setFloat("Patada", valor);
}

void PaseVisible::onFrame() {
    const pelotica* ball = pelota.get();
    if (!ball) return;
    if (quedaPatada > 0.0f) {
        // With 0.1 of 0.3 seconds left the pose is about 0.33; the frame that reaches zero writes
        // exactly 0.
        quedaPatada -= engine::time::deltaTime();
        posePatada(quedaPatada > 0.0f ? quedaPatada / duracionPatada : 0.0f);
    }
    if (ball->carril == ultimoCarril) return;
    // Recorded before the checks below, so a turn while a runner is down is used up, not shown
    // later.
    ultimoCarril = ball->carril;
    const Personaje* derecha = ball->jugadorDerecha.get();
    const Personaje* izquierda = ball->jugadorIzquierda.get();
    if (!derecha || !izquierda || !derecha->vivo || !izquierda->vivo) return;
    engine::GameObject& o = ball->object();
    engine::effects::trail(o, colorEstela, duracionEstela, anchoEstela);

    // Heading left, the ball leaves the right-hand runner; heading right, the left-hand one.
    const Personaje* pasador = ball->carril < 0 ? derecha : izquierda;
    if (std::fabs(pasador->object().position().x - o.position().x) > alcancePatada) return;
    // The former kicker is lowered first, since the countdown will only pose the new one.
    if (pateando.get() != pasador) posePatada(0.0f);
    pateando = const_cast<Personaje*>(pasador);
    quedaPatada = duracionPatada;
    posePatada(1.0f);
}

void PaseVisible::listFields(engine::Fields& f) const {
    f.add("pelota", pelota);
    f.add("duracionEstela", duracionEstela);
    f.add("anchoEstela", anchoEstela);
    f.add("duracionPatada", duracionPatada);
    f.add("alcancePatada", alcancePatada);
    f.add("ultimoCarril", ultimoCarril);
    f.add("quedaPatada", quedaPatada);
    f.add("pateando", pateando);
}

}  // namespace zintaro
