// How the next run scenes are played: by the player or the autopilot, recorded or not.
#pragma once

#include "platform/core/world_state.h"

namespace zintaro {

// Each world has its own: the program's, and a run played again beside it.
struct RunModes : engine::WorldState::Part {
    // The autopilot plays every run scene (--autopilot, the home screen's attract mode).
    bool autopilot = false;
    // The run is played for show on the home screen (the autopilot plays, nothing is kept).
    bool attract = false;
    // The autopilot taps; off while a recording of its run is replayed, which brings the taps itself.
    bool autopilotDrives = true;
    // Every run is written to the data directory's runs/ (off while a recording is replayed).
    bool recording = true;
};

// The run modes of the world that runs on this thread now.
RunModes& runModes();

}  // namespace zintaro
