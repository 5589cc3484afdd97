// The stored values and the carried state a recorded run started from.
#include "replay/run_start.h"

#include "common/stored_keys.h"
#include "platform/engine.h"
#include "run/datos_entre_partidas.h"

namespace zintaro {

// Restores what a recorded run found at its start, in two halves: the settings store and the
// carried-state object. putBackRunStart does both, writing the stored values first and then making
// the object from its template. Each half also works alone, so a caller that already has a carried
// object can refill it in place.
void putBackStoredValues(const RunRecord& run) {
    namespace s = engine::settings;
    s::setInt(keys::kRecord, run.record);
    s::setInt(keys::kTutorial, run.tutorial);
    s::setInt(keys::kColourBlindSafe, run.colourBlindSafe ? 1 : 0);
    s::setInt(keys::kSelCharIdLeft, run.left);
    s::setInt(keys::kSelCharIdRight, run.right);
    s::setInt(keys::kContinuar, run.continued ? 1 : 0);
    s::setInt(keys::kDirectPlay, 0);
}

void putBackCarriedState(const RunRecord& run, datosEntrePartidas& carried) {
    carried.retryUnaVez = run.offerUsed;
    carried.vuelveGameOver = false;
    // A run that continued nothing leaves these five fields as the object already has them.
    if (run.continued) {
        carried.puntos = run.carriedMetres;
        carried.nivel = run.carriedLevel;
        carried.posicion_estadio = run.carriedStadium;
        carried.posicion_porteria = run.carriedGoal;
        carried.posicionLinea = run.carriedLine;
    }
}

void putBackRunStart(const RunRecord& run, engine::World& world, const engine::Template& carried) {
    putBackStoredValues(run);
    engine::GameObject& object = world.instantiate(carried);
    if (datosEntrePartidas* d = object.get<datosEntrePartidas>()) putBackCarriedState(run, *d);
}

}  // namespace zintaro
