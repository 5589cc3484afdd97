// The tutorial's defender spawner: a new obstacle copy at each interval, never twice in the same lane.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace zintaro {

// Unlike the run's spawner it keeps no pool: the tutorial reloads its scene after every pass of its
// script, which removes every copy made in that pass.
class ControladorEnem1 : public engine::ComponentOf<ControladorEnem1> {
public:
    static constexpr const char* kTypeName = "ControladorEnem1";

    bool ACTIVADO = false;
    std::vector<const engine::Template*> tiposEnemigos;
    float tiempoOleada = 0.0f;
    float timerSigEnemigo = 0.0f;
    int carrilUltimo = 0;
    int carrilActual = 0;
    float velocidad = 5.0f;

    void actualizarDatos(float vel);

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void generarEnemigo();
};

}  // namespace zintaro
