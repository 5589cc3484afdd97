// Jogging on the spot and pulsing hints while the run waits for its first tap.
#include "run/vida_espera.h"

#include <cmath>
#include <numbers>

#include "play/personaje.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {
void latir(const engine::Ref<engine::Image>& hint, float escala) {
    if (engine::Image* i = hint.get()) i->object().setLocalScale(engine::Vec3(escala, escala, 1.0f));
}

void trotar(const engine::Ref<Personaje>& runner, float dt) {
    if (const Personaje* p = runner.get())
        if (p->vivo)
            if (engine::Animator* a = p->object().getInChildren<engine::Animator>()) a->onAnimate(dt);
}
}  // namespace

void VidaEspera::onFrame() {
    ControladorJuego* j = juego.get();
    // Only while the world is held for the first tap (not paused, not a continue waiting for its video).
    if (!j || !j->pause || engine::time::timeScale() != 0.0f || engine::application::isPaused()) return;
    const float dt = engine::time::unscaledDeltaTime();
    tiempo += dt;
    const float beat = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * frecuencia * tiempo);
    latir(j->tapDerecha, 1.0f + amplitud * beat);
    latir(j->tapIzquierda, 1.0f + amplitud * beat);
    trotar(j->personajeD, dt * ritmoTrote);
    trotar(j->personajeI, dt * ritmoTrote);
}

void VidaEspera::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("ritmoTrote", ritmoTrote);
    f.add("amplitud", amplitud);
    f.add("frecuencia", frecuencia);
    f.add("tiempo", tiempo);
}

}  // namespace zintaro
