// The run's waiting state, alive: until the first tap the world stands still (time scale 0), yet the
// runners jog on the spot and the two tap hints pulse, in real time, so the screen never looks hung.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class VidaEspera : public engine::ComponentOf<VidaEspera> {
public:
    static constexpr const char* kTypeName = "VidaEspera";

    engine::Ref<ControladorJuego> juego;
    float ritmoTrote = 0.6f;  // the runners' cycle on the spot, as a share of their running pace
    float amplitud = 0.08f;   // how much the hints grow at each beat
    float frecuencia = 1.2f;  // beats a second
    float tiempo = 0.0f;      // real seconds of waiting

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
