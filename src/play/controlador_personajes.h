// The runner pair: the formation across the three lanes, the runners' animation pace, the fall reaction.
#pragma once

#include <array>

#include "platform/engine.h"
#include "play/pelota_animator_script.h"
#include "play/personaje.h"

namespace zintaro {

class ControladorPersonajes : public engine::ComponentOf<ControladorPersonajes> {
public:
    static constexpr const char* kTypeName = "ControladorPersonajes";

    engine::Ref<Personaje> persIzq;
    engine::Ref<Personaje> persDer;
    engine::Ref<PelotaAnimatorScript> pelota;
    engine::Ref<engine::AudioSource> caida;
    // Which lanes hold a runner: left, middle, right. Spread at the start.
    std::array<bool, 3> ocupacion{true, false, true};
    bool unaVez = true;
    engine::Ref<engine::GameObject> controlator;
    bool unaVezPause = true;

    void moverIzquierda();
    void moverDerecha();
    void setVelocidad(float vel);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void soltarPrimeraPausa();
    void reaccionCaida(Personaje& lamenta, float empujeX);
};

}  // namespace zintaro
