// Moving the credits block up; per frame, not per second, so it never stops and never waits.
#include "frontend/creditos.h"

namespace zintaro {

namespace {
constexpr engine::Vec3 kRisePerFrame(0.0f, 0.5f, 0.0f);
}

void creditos::onStart() { posicion = todos2->position(); }

void creditos::onFrame() {
    posicion = posicion + kRisePerFrame;
    todos2->setPosition(posicion);
}

void creditos::listFields(engine::Fields& f) const {
    f.add("posicion", posicion);
    f.add("todos2", todos2);
}

}  // namespace zintaro
