// Ball passes and travel.
#include "play/pelotica.h"

namespace zintaro {

namespace {
// Passes flip the ball's direction between 2 and -2, and each fixed step moves it that way until
// it reaches the limit on that side. A pass made on the way turns the ball round from where it is.
constexpr float kLadoIzquierdo = -1.5f;
constexpr float kLadoDerecho = 1.5f;
}  // namespace

void pelotica::pase_izquierda() {
    // Ignored unless the ball heads right, so a repeated call does not play the sound again.
    if (carril != 2) return;
    carril = -2;
    if (engine::AudioSource* s = pase.get()) s->play();
}

void pelotica::pase_derecha() {
    if (carril != -2) return;
    carril = 2;
    if (engine::AudioSource* s = pase.get()) s->play();
}

// Turns the ball from either direction, without the pass sound.
void pelotica::vuelve() { carril = carril == 2 ? -2 : 2; }

void pelotica::onFixedStep() {
    const Personaje* derecha = jugadorDerecha.get();
    const Personaje* izquierda = jugadorIzquierda.get();
    // Once either runner is down the ball stops where it is, though passes can still change
    // `carril`.
    if (!derecha || !izquierda || !derecha->vivo || !izquierda->vivo) return;
    engine::GameObject& o = object();
    engine::Vec3 p = o.position();
    // Not clamped: a ball between grid points overshoots by less than a step and rests there.
    if (carril == -2 && p.x > kLadoIzquierdo) {
        // The distance is per fixed step: at 0.5, going from 1.5 to -1.5 takes six steps.
        p.x -= velocidadPase;
    } else if (carril == 2 && p.x < kLadoDerecho) {
        p.x += velocidadPase;
    } else {
        return;
    }
    o.setPosition(p);
}

void pelotica::listFields(engine::Fields& f) const {
    f.add("carril", carril);
    f.add("jugadorDerecha", jugadorDerecha);
    f.add("jugadorIzquierda", jugadorIzquierda);
    f.add("controlJuego", controlJuego);
    f.add("velocidadPase", velocidadPase);
    f.add("pase", pase);
}

void pelotica::listOperations(engine::Operations& ops) {
    ops.add("pase_izquierda", [this] { pase_izquierda(); });
    ops.add("pase_derecha", [this] { pase_derecha(); });
    ops.add("vuelve", [this] { vuelve(); });
}

}  // namespace zintaro
