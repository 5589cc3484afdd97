// The run modes of each world.
#include "replay/run_modes.h"

namespace zintaro {

namespace {
const engine::WorldState::Registration<RunModes> kRunModesPart;
}

RunModes& runModes() { return engine::WorldState::current().part<RunModes>(); }

}  // namespace zintaro
