// The game program's run: set-up from the options, the script, the frame loop and the exit status.
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"
#include "app/run_tape.h"
#include "app/state_hash.h"
#include "platform/backend.h"
#include "platform/world.h"

namespace zintaro::app {

enum ExitStatus { kExitOk = 0, kExitFatal = 1, kExitBadInput = 2, kExitWaitRanOut = 3 };

class Runner {
public:
    explicit Runner(Options options);
    ~Runner();
    int run();

private:
    bool setUp();
    // The next command of the script, or none at its end. Sets failed_ on a bad line.
    std::optional<Command> nextCommand();
    // Runs one command; false when the program is to stop (with status_ set).
    bool execute(const Command& command);
    bool runFrame();
    bool badLine(int line, const std::string& message);
    bool waitRanOut(const Command& command, const std::string& what);
    bool sceneBuilt() const { return sceneBuilt_; }
    bool buildFirstScene();
    bool setUpReplay();
    void paceToRealTime();

    Options options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Backend> backend_;
    StateHashRecorder stateHashes_;
    RunTape tape_;
    std::filesystem::path replayDataDir_;  // a replay keeps its stored values apart from the player's
    bool replayReported_ = false;
    double lag_ = 0.0;                     // windowed: real time behind (+) or ahead (-) of game time
    std::vector<Command> commands_;
    std::size_t nextIndex_ = 0;
    std::istream* streamed_ = nullptr;  // --script -
    int streamedLine_ = 0;
    bool sceneBuilt_ = false;
    bool failed_ = false;
    int status_ = kExitOk;
    std::int64_t framesRun_ = 0;
};

}  // namespace zintaro::app
