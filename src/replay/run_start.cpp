// The stored values and the carried state a recorded run started from.
#include "replay/run_start.h"

#include "common/stored_keys.h"
#include "platform/engine.h"
#include "run/datos_entre_partidas.h"

namespace zintaro {

void putBackRunStart(const RunRecord& run, engine::World& world, const engine::Template& carried) {
    namespace s = engine::settings;
    s::setInt(keys::kRecord, run.record);
    s::setInt(keys::kTutorial, run.tutorial);
    s::setInt(keys::kSelCharIdLeft, run.left);
    s::setInt(keys::kSelCharIdRight, run.right);
    s::setInt(keys::kContinuar, run.continued ? 1 : 0);
    s::setInt(keys::kDirectPlay, 0);
    engine::GameObject& object = world.instantiate(carried);
    if (datosEntrePartidas* d = object.get<datosEntrePartidas>()) {
        d->retryUnaVez = run.offerUsed;
        d->vuelveGameOver = false;
        if (run.continued) {
            d->puntos = run.carriedMetres;
            d->nivel = run.carriedLevel;
            d->posicion_estadio = run.carriedStadium;
            d->posicion_porteria = run.carriedGoal;
            d->posicionLinea = run.carriedLine;
        }
    }
}

}  // namespace zintaro
