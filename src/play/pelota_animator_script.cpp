// Ball animation parameters.
#include "play/pelota_animator_script.h"

namespace zintaro {

// Holds the ball's loose flag and pass pulse for its animator. A pass writes "Pase" at once and
// starts a countdown in frames, while the loose flag waits for the next onFrame.
void PelotaAnimatorScript::PaseDeBalon(float valor) {
    if (engine::Animator* a = animator.get()) a->setFloat("Pase", valor);
    cont = 5;
}

void PelotaAnimatorScript::PelotaSuelta(bool value) { _Suelta = value; }

void PelotaAnimatorScript::onStart() { animator = object().getInChildren<engine::Animator>(); }

void PelotaAnimatorScript::onFrame() {
    engine::Animator* a = animator.get();
    if (a) a->setBool("Suelta", _Suelta);
    // After a pass, five frames count down from 5 and the sixth writes 0; another pass starts the
    // count again.
    if (cont == 0) {
        if (a) a->setFloat("Pase", 0.0f);
    } else {
        --cont;
    }
}

void PelotaAnimatorScript::listFields(engine::Fields& f) const {
    f.add("animator", animator);
    f.add("_Suelta", _Suelta);
    f.add("cont", cont);
}

void PelotaAnimatorScript::listOperations(engine::Operations& ops) {
    ops.addWithInt("PaseDeBalon", [this](int v) { PaseDeBalon(static_cast<float>(v)); });
    ops.addWithInt("PelotaSuelta", [this](int v) { PelotaSuelta(v != 0); });
}

}  // namespace zintaro
