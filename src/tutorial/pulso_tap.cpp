// Tap-hint pulse driven by the animator's "playable".
#include "tutorial/pulso_tap.h"

#include <cmath>
#include <numbers>

namespace zintaro {

const std::shared_ptr<const engine::AnimatorController>& controladorTap() {
    static const std::shared_ptr<const engine::AnimatorController> c =
        std::make_shared<const engine::AnimatorController>(engine::AnimatorController{
            "TapPulso", {"Tap"}, {{"playable", engine::AnimatorParameter::Kind::Bool, 0.0f}}});
    return c;
}

void PulsoTap::onFrame() {
    const engine::Animator* a = object().get<engine::Animator>();
    float escala = 1.0f;
    const bool pulsing = a && a->getBool("playable");
    if (engine::GameObject* line = explicacion.get(); line && line->activeSelf() != pulsing) line->setActive(pulsing);
    if (pulsing) {
        tiempo += engine::time::deltaTime() * a->speed;
        // Each beat grows out of the resting size and back, so the first one starts without a jump.
        const float beat = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * frecuencia * tiempo);
        escala += amplitud * beat;
    } else {
        tiempo = 0.0f;
    }
    object().setLocalScale(engine::Vec3(escala, escala, 1.0f));
}

void PulsoTap::listFields(engine::Fields& f) const {
    f.add("amplitud", amplitud);
    f.add("frecuencia", frecuencia);
    f.add("tiempo", tiempo);
    f.add("explicacion", explicacion);
}

}  // namespace zintaro
