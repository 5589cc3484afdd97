// The run scene as a run played again builds it.
#include "scenes/run_replay_setup.h"

#include "scenes/gameplay.h"

namespace zintaro {

Resimulation::Setup runReplaySetup(double frameSeconds) {
    return Resimulation::Setup{registerGameplayScene, &plantillaNoSeDestruye(), frameSeconds};
}

}  // namespace zintaro
