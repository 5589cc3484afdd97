// Recorded runs made by the game program for the tests that play them again: the autopilot for a number of
// frames, or a player who taps a few times and falls.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program_launch.h"

namespace zintaro::testing {

class RecordedRunsTest : public ProgramLaunchTest {
protected:
    // The one run that the program recorded with these options and script, as the file's bytes.
    std::string recordRun(const std::string& name, const std::string& options, const std::string& script) {
        const std::filesystem::path data = dir / ("data-" + name);
        const std::filesystem::path scriptFile = write(name + ".txt", script);
        const ProgramResult r =
            launch("--headless --scene gameplay " + options + " --script " + scriptFile.string(), data);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(data / "runs"))
            for (const auto& e : std::filesystem::directory_iterator(data / "runs")) files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u) << name << ": " << r.err;
        return files.empty() ? std::string() : slurp(files.front());
    }
    // The autopilot's run of this seed, left after `frames` frames.
    std::string autopilotRun(std::uint32_t seed, int frames) {
        return recordRun("autopilot-" + std::to_string(seed) + "-" + std::to_string(frames),
                         "--seed " + std::to_string(seed) + " --autopilot",
                         "set tutorial 3\nwait " + std::to_string(frames) + "\n");
    }
    // A player who taps as the gallery's run does for its first forty taps, then no more, and falls (at
    // 17 m with seed 1, sooner or later with others).
    std::string fallingRun(std::uint32_t seed) {
        std::ifstream taps(std::filesystem::path(ZINTARO_SOURCE_DIR) / "scripts" / "gallery" / "run-taps.txt");
        std::string script = "set tutorial 3\nwait 5\n", line;
        for (int kept = 0; kept < 80 && std::getline(taps, line);) {
            if (line.empty() || line[0] == '#') continue;
            if (line == "tap RIGHT") line = "tap 960 360";
            if (line == "tap LEFT") line = "tap 320 360";
            script += line + "\n";
            ++kept;
        }
        return recordRun("falling-" + std::to_string(seed), "--seed " + std::to_string(seed), script + "wait 3000\n");
    }
};

}  // namespace zintaro::testing
