// Where the start of a windowed launch goes: with ZINTARO_START_TIMES=1 in the environment, each mark
// prints "start: WHAT MS ms, RSS MB (at SECONDS)" to standard error, MS counted from the program's
// loading, RSS the memory resident at that moment (where the system tells it) and SECONDS the wall
// clock, so that a launcher can count from its own start. Silent otherwise, and never in the log or
// the trace.
#pragma once

#include <string_view>

namespace engine::start_times {

bool enabled();
void mark(std::string_view what);

}  // namespace engine::start_times
