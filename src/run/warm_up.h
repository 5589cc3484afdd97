// The run's opening seconds, before the pace counts metres: a "Warm-up" panel under the distance with
// a bar that fills until the first level-up, so that the "0 mts" reads as meant, not as a fault.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class WarmUp : public engine::ComponentOf<WarmUp> {
public:
    static constexpr const char* kTypeName = "WarmUp";

    engine::Ref<ControladorJuego> juego;
    engine::Ref<engine::GameObject> panel;  // shown while the warm-up lasts
    engine::Ref<engine::GameObject> fill;   // its bar, scaled across from 0 to 1

    // Whether the run is warming up: both runners up and the pace at a level that counts no metres.
    static bool warmingUp(const ControladorJuego& game);
    // The share of the warm-up gone by, 0 to 1.
    static float progress(const ControladorJuego& game);

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
