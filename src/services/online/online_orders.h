// What the player asked of the online service for the next run: a run of the board to race (its file
// as the service keeps it), and what the command line asked for at launch (today's challenge, racing or
// watching a board entry's run). Kept per world.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zintaro::online {

// A board entry's run to race in the next run scene, instead of the best stored one.
struct RacedRun {
    std::string bytes;  // the run's file
    std::string who;    // the entry's display name, shown beside the ghost
    int rank = 0;
    bool daily = false;  // today's best, raced in today's challenge
};
void setRacedRun(RacedRun run);
// The run to race, taken once (the run scene that races it takes it).
std::optional<RacedRun> takeRacedRun();

// What the command line asked the game to open straight into.
struct LaunchOrder {
    enum class Kind { None, Daily, Race, Watch };
    Kind kind = Kind::None;
    std::int64_t run = 0;  // the board entry's run, for Race and Watch
};
void setLaunchOrder(LaunchOrder order);
// Taken once, by the home scene that carries it out.
LaunchOrder takeLaunchOrder();
const LaunchOrder& launchOrder();

}  // namespace zintaro::online
