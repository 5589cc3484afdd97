// The ball's pass direction and its sideways travel by fixed steps between the two outer lanes.
#pragma once

#include "platform/engine.h"
#include "play/personaje.h"

namespace zintaro {

class pelotica : public engine::ComponentOf<pelotica> {
public:
    static constexpr const char* kTypeName = "pelotica";

    // 2: heading for (or resting at) the right side, x = 1.5; -2: the left side, x = -1.5.
    int carril = 2;
    engine::Ref<Personaje> jugadorDerecha;
    engine::Ref<Personaje> jugadorIzquierda;
    engine::Ref<engine::GameObject> controlJuego;
    float velocidadPase = 0.5f;
    engine::Ref<engine::AudioSource> pase;

    void pase_izquierda();
    void pase_derecha();
    void vuelve();

    void onFixedStep() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
