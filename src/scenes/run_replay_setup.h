// What a run played again (a check of a submitted run, "What happened?") needs of the run scene.
#pragma once

#include "replay/resimulation.h"

namespace zintaro {

// The run scene's builder and the carried-state template, for runs recorded at the given frame length.
Resimulation::Setup runReplaySetup(double frameSeconds = 1.0 / 60.0);

}  // namespace zintaro
