// The tap hints' pulse: while the hint's animator has "playable" set, the hint swells and shrinks and its
// line of explanation (what the tap does, and why) shows above it.
#pragma once

#include <memory>

#include "platform/engine.h"

namespace zintaro {

// The hint's animator controller: the boolean "playable" that the tutorial controller switches.
const std::shared_ptr<const engine::AnimatorController>& controladorTap();

// Reads the parameter rather than being told, so the controller only ever talks to the animator.
class PulsoTap : public engine::ComponentOf<PulsoTap> {
public:
    static constexpr const char* kTypeName = "PulsoTap";

    // Extra size at the top of a beat, as a share of the hint's size.
    float amplitud = 0.12f;
    // Beats per second of game time.
    float frecuencia = 1.6f;
    // Seconds of game time since the pulse began.
    float tiempo = 0.0f;
    // Shown while the hint pulses; optional.
    engine::Ref<engine::GameObject> explicacion;

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
