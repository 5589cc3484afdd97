// The game program's run: set-up from the options, the script, the frame loop and the exit status.
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_tape.h"
#include "app/script.h"
#include "platform/core/world.h"
#include "platform/render/backend.h"
#include "platform/ui/button_presses.h"
#include "platform/ui/ui_layout.h"
#include "replay/state_hash.h"
#include "services/online/online_session.h"

namespace zintaro::app {

enum ExitStatus { kExitOk = 0, kExitFatal = 1, kExitBadInput = 2, kExitWaitRanOut = 3, kExitNoAssets = 4 };

class Runner {
public:
    explicit Runner(Options options);
    ~Runner();
    // The whole run on the desktop: set-up, the script or the frame loop, the exit status.
    int run();

    // For frames driven from outside (the browser's animation frames), with no script: the set-up and
    // the first scene (false with a message when the program cannot start), then one frame a call
    // (false once the window is gone).
    bool begin();
    // One drawn frame: as many world frames as real time asks, the last of them drawn.
    bool frame();
    // For tests: the presentation backend to use instead of the one the options ask for (before begin()).
    void useBackend(std::unique_ptr<engine::Backend> backend) { backend_ = std::move(backend); }
    // Where a program cannot end, the game's quit loads this scene instead (empty: the program ends).
    void setQuitScene(std::string scene) { quitScene_ = std::move(scene); }
    // The online service taken when neither the command line nor a stored setting names one.
    void setDefaultServer(std::string address) { defaultServer_ = std::move(address); }
    const engine::World* world() const { return world_.get(); }
    engine::World* world() { return world_.get(); }
    // World frames run (each of --dt) and frames drawn (shown): fewer drawn when drawing is slow.
    std::int64_t framesRun() const { return framesRun_; }
    std::int64_t framesDrawn() const { return framesDrawn_; }

    // The most world frames one drawn frame runs: a quarter of a second's. Past it real time is dropped
    // and the game slows down, so that a stall never makes the frames after it ever longer.
    static constexpr int kMostWorldFramesPerDrawnFrame = 15;

private:
    bool setUp();
    // Starts the online session when a server is configured (--server, ZINTARO_SERVER, the setting).
    void startOnline(const std::filesystem::path& dataDir);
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
    // The parts of setUp(), in their order; each says why it stops, and sets the exit status.
    bool findAssets();
    bool openTrace();
    bool readScript();
    bool scriptRefused(const std::string& why);
    std::filesystem::path setUpDevice();
    bool makeWorld(const std::filesystem::path& dataDir);
    bool openBackend();
    void drawThroughBackend();
    // Stores the window's size and whether it filled the screen, for the next launch.
    void keepWindowPlacement();
    bool windowOpened_ = false;
    // At the start of a drawn frame: how many world frames real time asks of it (0 when it came early,
    // in a browser), and from which moment of the backend's clock their input is taken.
    int worldFramesOwed();
    // The backend's clock up to which the events belong to the world frame about to run.
    double eventDeadline() const;

    Options options_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::Backend> backend_;
    StateHashRecorder stateHashes_;
    RunTape tape_;
    // The online games service, when one is configured; made after the world, gone before it.
    std::unique_ptr<online::OnlineSession> online_;
    std::filesystem::path replayDataDir_;  // a replay keeps its stored values apart from the player's
    bool replayReported_ = false;
    double lag_ = 0.0;            // windowed: real time behind (+) or ahead (-) of game time
    int framesOwed_ = 0;          // world frames left of the drawn frame under way, the last one drawn
    int frameOfDrawing_ = 0;      // which of them runs next
    double firstDeadline_ = 0.0;  // the backend's clock at which the first of them ends
    bool drawing_ = true;         // the world frame running is drawn
    std::int64_t framesDrawn_ = 0;
    // The world's count of scenes loaded when the frames owed were last worked out.
    std::int64_t scenesTimed_ = 0;
    std::vector<Command> commands_;
    std::size_t nextIndex_ = 0;
    std::istream* streamed_ = nullptr;  // --script -
    int streamedLine_ = 0;
    bool sceneBuilt_ = false;
    bool failed_ = false;
    int status_ = kExitOk;
    std::int64_t framesRun_ = 0;
    // Taps the script has asked for since the last frame: each comes down as its own finger.
    int scriptTapsThisFrame_ = 0;
    // The script's touches on the interface, taken as a window takes a finger's: one that comes down on a
    // button presses it, and its lift clicks it.
    struct ScriptedLift {
        int finger = 0;
        engine::Vec2 at{0.0f};
        std::int64_t beforeFrame = 0;  // lifted just before this frame runs
    };
    bool pressesButton(int finger, engine::Vec2 topLeftPixel);
    // The script's touches' clock: the frames run, each --dt long.
    double scriptClock() const;
    void liftButton(int finger, engine::Vec2 topLeftPixel);
    void liftDueTouches();
    engine::ButtonPresses scriptPresses_;
    engine::ui_layout::Layout scriptLayout_;
    std::vector<ScriptedLift> lifts_;
    // Where the script's own finger 0 came down, while it stays down.
    engine::Vec2 scriptTouchAt_{0.0f};
    std::string quitScene_;
    std::string defaultServer_;
};

}  // namespace zintaro::app
