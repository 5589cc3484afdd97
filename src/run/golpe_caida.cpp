// Camera shake at a fall.
#include "run/golpe_caida.h"

#include <cmath>

#include "common/stored_keys.h"
#include "play/personaje.h"

namespace zintaro {

namespace {
bool caido(const engine::Ref<Personaje>& runner) {
    const Personaje* p = runner.get();
    return p && !p->vivo;
}
}  // namespace

void GolpeCaida::onFrame() {
    if (engine::application::isPaused()) return;
    const float dt = engine::time::unscaledDeltaTime();
    if (!golpeado && (caido(personajeD) || caido(personajeI))) {
        golpeado = true;
        // A player who asked for less motion sees the fall without the shake.
        if (engine::settings::getInt(keys::kReducedMotion) == 1) return;
        if (engine::GameObject* c = camara.get()) {
            posicionCamara = c->localPosition();
            quedaSacudida = duracionSacudida;
        }
        return;
    }
    if (quedaSacudida > 0.0f) {
        engine::GameObject* c = camara.get();
        quedaSacudida -= dt;
        if (!c) return;
        // Something else has taken the camera (a replay of the fall): the shake gives way at once.
        if (fase_ > 0.0f && c->localPosition() != ultimaPosicion_) {
            quedaSacudida = 0.0f;
            return;
        }
        if (quedaSacudida <= 0.0f) {
            c->setLocalPosition(posicionCamara);
            return;
        }
        fase_ += dt * 60.0f;
        const float fuerza = amplitudSacudida * (quedaSacudida / duracionSacudida);
        ultimaPosicion_ = posicionCamara + engine::Vec3(fuerza * std::sin(fase_ * 1.7f),
                                                        fuerza * 0.6f * std::sin(fase_ * 2.3f), 0.0f);
        c->setLocalPosition(ultimaPosicion_);
    }
}

void GolpeCaida::listFields(engine::Fields& f) const {
    f.add("personajeD", personajeD);
    f.add("personajeI", personajeI);
    f.add("camara", camara);
    f.add("duracionSacudida", duracionSacudida);
    f.add("amplitudSacudida", amplitudSacudida);
    f.add("golpeado", golpeado);
    f.add("quedaSacudida", quedaSacudida);
    f.add("posicionCamara", posicionCamara);
}

}  // namespace zintaro
