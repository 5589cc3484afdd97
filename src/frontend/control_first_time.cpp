// Playing the intro once per launch: the launch scene clears "Animacion_inicio", this sets it.
#include "frontend/control_first_time.h"

#include "common/stored_keys.h"

namespace zintaro {

void ControlFirstTime::onStart() {
    if (engine::settings::getInt(keys::kAnimacionInicio) != 0) return;
    object().get<engine::Animator>()->play("canvasInicio");
    engine::settings::setInt(keys::kAnimacionInicio, 1);
}

}  // namespace zintaro
