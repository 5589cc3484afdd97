// The home screen's attract mode: after a while without input on the home menu the autopilot plays a
// run for show behind that menu; any input ends it, and nothing it does is kept (no records, totals,
// achievements or scores, no recording).
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;
class HomeController;

// On the home scene: counts the real time without input while the home menu is shown (not the
// selection, not the fly-in) and starts the show run. Back from a show ended by a press on the menu
// over it, it presses the same button of the home menu on its first frame.
class AttractTimer : public engine::ComponentOf<AttractTimer> {
public:
    static constexpr const char* kTypeName = "AttractTimer";

    engine::Ref<HomeController> home;
    float esperaSegundos = 30.0f;
    float sinEntrada = 0.0f;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

// On a run scene played for show, under the home menu: ends it on any input, when it falls, or after
// a few minutes. The menu's buttons are bound to `pulsar` with their place in `botones`.
class AttractMode : public engine::ComponentOf<AttractMode> {
public:
    static constexpr const char* kTypeName = "AttractMode";

    engine::Ref<ControladorJuego> juego;
    float maxSegundos = 120.0f;
    float segundos = 0.0f;
    // The names of the menu's buttons over the show, in the order of their argument to `pulsar`.
    std::vector<std::string> botones;

    // Back to the home scene; every write of the show run is forgotten.
    void terminar();
    // A button of the menu over the show: the show ends and the home menu's button of that name is
    // pressed as soon as the home screen is back.
    void pulsar(int boton);

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

// Starts the show run: writes kept apart from now on, the autopilot on, nothing recorded.
void beginAttractRun();
// Any touch that came down or any key that went down in this frame (the taps of the autopilot and of
// a watched recording aside).
bool playerInputThisFrame();
// The finger that a watched recording taps with.
inline constexpr int kWatchFinger = 78;

}  // namespace zintaro
