// The home screen's attract mode: after a while without input the autopilot plays a run for show; any
// input ends it, and nothing it does is kept (no records, totals, achievements or scores).
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

// On the home scene: counts the real time without input and starts the show run.
class AttractTimer : public engine::ComponentOf<AttractTimer> {
public:
    static constexpr const char* kTypeName = "AttractTimer";

    float esperaSegundos = 30.0f;
    float sinEntrada = 0.0f;

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

// On a run scene played for show: ends it on any input, when it falls, or after a few minutes.
class AttractMode : public engine::ComponentOf<AttractMode> {
public:
    static constexpr const char* kTypeName = "AttractMode";

    engine::Ref<ControladorJuego> juego;
    float maxSegundos = 120.0f;
    float segundos = 0.0f;

    // Back to the home scene; every write of the show run is forgotten.
    void terminar();

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

// Starts the show run: writes kept apart from now on, the autopilot on, nothing recorded.
void beginAttractRun();
// Any touch that came down or any key that went down in this frame (the autopilot's taps aside).
bool playerInputThisFrame();

}  // namespace zintaro
