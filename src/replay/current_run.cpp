// The recording the program's tape names.
#include "replay/current_run.h"

namespace zintaro {

namespace {
const RunRecord* named = nullptr;
}

void setCurrentRunRecording(const RunRecord* run) { named = run; }
const RunRecord* currentRunRecording() { return named; }

}  // namespace zintaro
