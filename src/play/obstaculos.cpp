// The spawners' shared lane draws and their speed change of every obstacle on the pitch.
#include "play/obstaculos.h"

#include "common/datos_partida.h"
#include "platform/engine.h"
#include "play/enemigo.h"

namespace zintaro::obstaculos {

namespace {
// Lane draws index the shared lane table, so a result is in range for it. A speed change visits
// the objects tagged "Enemigo" and splits on the value: a nonzero speed goes into Enemigo alone,
// while zero also sets the drag and the animator.
constexpr float kFrenoParado = 10.0f;
}

int sortearCarril() { return engine::random::range(0, static_cast<int>(DatosPartida::carriles.size())); }

int otroCarril(int evitar) {
    // An `evitar` outside the table accepts the first draw.
    int carril = sortearCarril();
    while (carril == evitar) carril = sortearCarril();
    return carril;
}

void fijarVelocidad(float v, QuienCelebra quien) {
    engine::scene::forEachWithTag("Enemigo", [v, quien](engine::GameObject& o) {
        Enemigo* e = o.get<Enemigo>();
        if (v != 0.0f) {
            if (e) e->velocidad = v;
            return;
        }
        // The brake comes before the check on `e`, so an object without an Enemigo still slows
        // down.
        if (engine::Rigidbody* body = o.get<engine::Rigidbody>()) body->drag = kFrenoParado;
        if (!e) return;
        e->velocidad = 0.0f;
        engine::Animator* celebra = nullptr;
        if (quien == QuienCelebra::ElRegistrado)
            celebra = e->animator.get();
        else if (e->animator)
            celebra = o.getInChildren<engine::Animator>();
        if (celebra) celebra->setBool("Win", true);
    });
}

}  // namespace zintaro::obstaculos
