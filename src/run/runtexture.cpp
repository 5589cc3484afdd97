// Pitch scrolling from the game clock.
#include "run/runtexture.h"

namespace zintaro {

void runtexture::actualizarVelocidad(float speed) { velocidad = speed > 0.0f ? -speed * Escala_velocidad : 0.0f; }

void runtexture::onStart() { rend = object().get<engine::MeshRenderer>(); }

void runtexture::onFrame() {
    // Taken from the clock rather than accumulated, so a new speed moves the texture at once and a
    // stopped clock (time scale 0) keeps it still.
    if (engine::MeshRenderer* r = rend.get())
        r->material.textureOffset = engine::Vec2(0.0f, static_cast<float>(engine::time::time()) * velocidad);
}

void runtexture::listFields(engine::Fields& f) const {
    f.add("Escala_velocidad", Escala_velocidad);
    f.add("rend", rend);
    f.add("velocidad", velocidad);
}

}  // namespace zintaro
