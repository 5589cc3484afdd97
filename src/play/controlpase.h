// A second ball driver: glides the ball between two team-mates by elapsed game time and drives their pass flags.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class controlpase : public engine::ComponentOf<controlpase> {
public:
    static constexpr const char* kTypeName = "controlpase";

    // Team-mate 1 receives right passes (the right-hand one); team-mate 2 receives left passes.
    engine::Ref<engine::GameObject> _Jugador_1;
    engine::Ref<engine::GameObject> _Jugador_2;
    engine::Ref<engine::GameObject> _Pelota;
    float _Velocidad_de_Pase = 0.0f;
    float startTime = 0.0f;
    bool llendo_al_jugador_1 = false;
    bool llendo_al_jugador_2 = false;
    float journeyLength = 0.0f;
    float Ypelota = 0.0f;
    float Zpelota = 0.0f;
    float direccion = 0.0f;
    engine::Ref<ControladorJuego> controlador;
    engine::Ref<engine::AudioSource> pase;
    bool ultimoEstado = true;

    void pase_derecha();
    void pase_izquierda();
    // Restarts the glide from where the ball is, toward the team-mate it is not going to (or held by).
    void vuelve();

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void empezarDeslizamiento(float desdeX, float haciaX, engine::GameObject& pasador);
    void colocarPelota(float haciaX);
};

}  // namespace zintaro
