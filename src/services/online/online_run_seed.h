// The seed the online service gave for the next run, read by the run controller as it seeds the run.
#pragma once

#include <cstdint>
#include <optional>

namespace zintaro::online {

// The seed of the run token the next run will be sent with, in the world running on this thread; none
// without an online service (and in every world but the program's: a run played again, a server's replay).
std::optional<std::uint32_t> nextRunSeed();
void setNextRunSeed(std::optional<std::uint32_t> seed);

}  // namespace zintaro::online
