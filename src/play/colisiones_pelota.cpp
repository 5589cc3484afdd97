// Deflection of the ball by obstacles.
#include "play/colisiones_pelota.h"

#include "play/pelotica.h"

namespace zintaro {

// Only a touch by an object tagged Enemigo turns the ball back, and nothing happens if pelota is
// gone or carries no pelotica.
void colisionesPelota::onTriggerEnter(engine::GameObject& other) {
    if (other.tag() != "Enemigo") return;
    if (engine::GameObject* ball = pelota.get())
        if (pelotica* driver = ball->get<pelotica>()) driver->vuelve();
}

void colisionesPelota::listFields(engine::Fields& f) const {
    f.add("pelota", pelota);
    f.add("ctrl", ctrl);
}

}  // namespace zintaro
