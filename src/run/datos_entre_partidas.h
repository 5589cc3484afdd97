// The carried run state: hands a stopped run to the continued run and flags the game-over re-entry.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class datosEntrePartidas : public engine::ComponentOf<datosEntrePartidas> {
public:
    static constexpr const char* kTypeName = "datosEntrePartidas";

    float nivel = 3.0f;
    int puntos = 0;
    engine::Vec3 posicion_porteria{0.93f, -28.2f, 44.2f};
    engine::Vec3 posicion_estadio{0.93f, -3.3f, 56.17f};
    bool retryUnaVez = false;
    float posicionLinea = 0.0f;
    bool vuelveGameOver = false;

    // Marks the object to survive scene loads at once, so that even a scene replaced before its first
    // frame keeps the carried state.
    void onCreate() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
