// The obstacle spawner: a fixed pool of defender and cone copies put into random lanes at the pace's interval.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace zintaro {

class ControladorEnem : public engine::ComponentOf<ControladorEnem> {
public:
    static constexpr const char* kTypeName = "ControladorEnem";
    // The obstacles' approach speed is the game speed times this.
    static constexpr float kFactorAproximacion = 1.8f;

    bool ACTIVADO = false;
    std::vector<const engine::Template*> tiposEnemigos;
    float tiempoOleada = 0.0f;
    float timerSigEnemigo = 0.0f;
    int carrilUltimo = 0;
    int carrilActual = 0;
    float velocidad = 5.0f;
    int vecesEnCarril = 0;
    // Every copy ever made, in creation order, idle or not.
    std::vector<engine::Ref<engine::GameObject>> EnemigosInactivos;
    int MaxEnemyPool = 15;

    void actualizarDatos(float vel, float nivel);
    void iniciaLista();

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void generarEnemigo();
};

}  // namespace zintaro
