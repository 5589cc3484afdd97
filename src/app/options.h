// The command line of the game program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zintaro::app {

struct Options {
    bool headless = false;
    double dt = 1.0 / 60.0;
    std::string scene = "logo";
    std::optional<std::uint32_t> seed;
    std::string dataDir;  // empty: the default data directory
    std::string lang;     // empty: from the locale
    bool fullscreen = false;
    bool screenGiven = false;  // --screen was on the command line
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string script;  // empty: none; "-": standard input
    std::string trace;   // empty: none; "-": standard output
    std::optional<std::int64_t> frames;
    std::string screenshot;
    // The 3D scene's share of the screen's pixels in a window, 0.5 to 1; 0 follows the frame rate; none
    // given: 1 for a screenshot, else 0.
    std::optional<double> sceneScale;
    std::string stateHashes;  // empty: none; else a file of one state hash per fixed step
    bool autopilot = false;
    std::string replay;  // empty: none
    std::string server;  // empty: ZINTARO_SERVER, else the stored setting, else none
    // Opened straight into from the home screen, with the online service: today's challenge, or a
    // board entry's run (its id) raced or watched.
    bool daily = false;
    std::optional<std::int64_t> race;
    std::optional<std::int64_t> watch;
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usageText();

}  // namespace zintaro::app
