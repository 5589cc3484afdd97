// Picking and holding the menu idle animations of a character model.
#include "characters/animaciones_inicio.h"

#include <cassert>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace zintaro {

namespace {
// How long a pick stays set before the parameter returns to 0.
constexpr int kPickFrames = 40;
}  // namespace

void animacionesInicio::onStart() {
    animator = object().get<engine::Animator>();
    pick(0);
}

void animacionesInicio::onFrame() {
    if (countdown <= 0) {
        pick(1);
    } else if (countdown <= time - kPickFrames) {
        // Every model must carry an animator; one without is a broken template.
        assert(animator);
        animator->setInteger("NumeroRamdom", 0);
        --countdown;
    } else {
        --countdown;
    }
}

void animacionesInicio::pick(int lowest) {
    assert(animator);
    animacion_Random = engine::random::range(lowest, 4);
    animator->setInteger("NumeroRamdom", animacion_Random);
    countdown = time;
}

void animacionesInicio::listFields(engine::Fields& f) const {
    f.add("time", time);
    f.add("animacion_Random", animacion_Random);
    f.add("countdown", countdown);
    f.add("animator", animator);
}

}  // namespace zintaro
