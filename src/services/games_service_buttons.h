// The run's achievements and leaderboard buttons: they open the games service's own screens.
#pragma once

#include "platform/engine.h"

namespace zintaro {

// The surviving games-service component lives in another scene, so the buttons bind to this
// stand-in of the run scene, which finds it at the moment of the click.
class BotonesServicioJuegos : public engine::ComponentOf<BotonesServicioJuegos> {
public:
    static constexpr const char* kTypeName = "BotonesServicioJuegos";

    void mostrarLogros();
    void MostrarRanking();

    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
