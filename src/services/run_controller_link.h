// Reaching the run controller through common/run_reward.h, so services need no compile-time tie to the run.
#pragma once

namespace zintaro {

// Tells the enabled run controller on the active "ControladorJuegoo" that the rewarded video was
// watched. Returns false (and does nothing) when there is none.
bool rewardRunController();

}  // namespace zintaro
