// A hit that lands: when a runner is brought down the camera shakes a little, in real time (the run's
// end may already have stopped the clock), and comes back exactly to where it stood.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class Personaje;

class GolpeCaida : public engine::ComponentOf<GolpeCaida> {
public:
    static constexpr const char* kTypeName = "GolpeCaida";

    engine::Ref<Personaje> personajeD;
    engine::Ref<Personaje> personajeI;
    engine::Ref<engine::GameObject> camara;
    float duracionSacudida = 0.35f;
    float amplitudSacudida = 0.12f;  // world units at the start, dying away

    // State.
    bool golpeado = false;
    float quedaSacudida = 0.0f;
    engine::Vec3 posicionCamara{0.0f};

    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    float fase_ = 0.0f;
    engine::Vec3 ultimaPosicion_{0.0f};  // where the shake last put the camera
};

}  // namespace zintaro
