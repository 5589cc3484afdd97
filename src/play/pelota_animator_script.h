// Copies the ball's loose state and pass pulse into its animator every frame; the runner pair's handle on the ball.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class PelotaAnimatorScript : public engine::ComponentOf<PelotaAnimatorScript> {
public:
    static constexpr const char* kTypeName = "PelotaAnimatorScript";

    engine::Ref<engine::Animator> animator;
    bool _Suelta = false;
    int cont = 0;

    void PaseDeBalon(float valor);
    void PelotaSuelta(bool value);

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
