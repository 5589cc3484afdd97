// What a recorded run started from, put back before its run scene is built: the stored values it read
// and the state carried over from the run it continues.
#pragma once

#include "platform/core/world.h"
#include "replay/run_record.h"

namespace zintaro {

class datosEntrePartidas;

// The stored values the run read as it started (into whatever layer the store writes to now).
void putBackStoredValues(const RunRecord& run);
// The carried state as the run found it.
void putBackCarriedState(const RunRecord& run, datosEntrePartidas& carried);

// Writes the stored values (into whatever layer the store writes to now) and makes the carried-state
// object from its template, filled as the run found it.
void putBackRunStart(const RunRecord& run, engine::World& world, const engine::Template& carried);

}  // namespace zintaro
