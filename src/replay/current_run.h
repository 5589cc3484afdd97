// The recording of the run scene being played or replayed, as the program's tape keeps it, for
// "What happened?" to play its end again.
#pragma once

#include "replay/run_record.h"

namespace zintaro {

// The tape names its recording here (null: none, as in a test that builds the run scene alone).
void setCurrentRunRecording(const RunRecord* run);
const RunRecord* currentRunRecording();

}  // namespace zintaro
