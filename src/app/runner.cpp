// Runs the game: settings and trace first, the script's early commands, the first scene, then frames.
#include "app/runner.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/dump.h"
#include "app/scene_registry.h"
#include "app/stop_signals.h"
#include "art/art.h"
#include "common/stored_keys.h"
#include "frontend/settings_panel.h"
#ifndef __EMSCRIPTEN__
#include "icon/icon_painter.h"
#endif
#include "localisation/kit_lines.h"
#include "platform/core/start_times.h"
#include "platform/engine.h"
#include "platform/render/null_window.h"
#include "platform/render/presentation.h"
#include "platform/render/side_world.h"
#include "replay/run_modes.h"
#include "replay/run_store.h"
#include "services/online/online_config.h"
#include "services/online/online_orders.h"

namespace zintaro::app {

namespace {
constexpr std::int64_t kWaitSceneLimit = 100000;
// The frames whose swap ZINTARO_START_TIMES marks: the launch scene's and the home menu's first.
constexpr std::int64_t kMarkedFrames = 3;
// A window's launch refreshes the settings' backup once the home menu is shown, off the start's path.
constexpr std::int64_t kFramesBeforeSettingsBackup = 3;
// The window's icon, painted as the menu entry's icons are; the window manager scales it.
constexpr int kWindowIconSize = 64;
// A kept window size outside these is not taken (a damaged store): the default size is.
constexpr int kSmallestKeptWindow = 200;
constexpr int kLargestKeptWindow = 16384;

std::string tooLongMessage() { return "the line is longer than " + std::to_string(kLongestScriptLine) + " characters"; }
}  // namespace

Runner::Runner(Options options) : options_(std::move(options)) {}

void Runner::keepWindowPlacement() {
    // A screenshot's window is sized for its picture, not by the player.
    if (!windowOpened_ || !options_.screenshot.empty()) return;
    const engine::device::WindowPlacement placement = engine::device::windowPlacement();
    if (placement.width > 0 && placement.height > 0) {
        engine::settings::setInt(keys::kWindowWidth, placement.width);
        engine::settings::setInt(keys::kWindowHeight, placement.height);
    }
    engine::settings::setInt(keys::kFullscreen, placement.fullscreen ? 1 : 0);
}

Runner::~Runner() {
    // A run left by quitting is kept, and queued for the online service, before the service goes.
    tape_.finish();
    keepWindowPlacement();
    online_.reset();
    backend_.reset();
    world_.reset();
    stateHashes_.close();
    tape_.finish();
    engine::settings::close();
    if (!replayDataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(replayDataDir_, ignored);
    }
    engine::trace::close();
}

// Returns false so that a caller can report the line and stop in one statement. Setting failed_
// makes run() return the status instead of success.
bool Runner::badLine(int line, const std::string& message) {
    std::fprintf(stderr, "zintaro: script line %d: %s\n", line, message.c_str());
    failed_ = true;
    status_ = kExitBadInput;
    return false;
}

bool Runner::waitRanOut(const Command& c, const std::string& what) {
    std::fprintf(stderr, "zintaro: script line %d: %s within %lld frames\n", c.line, what.c_str(),
                 static_cast<long long>(kWaitSceneLimit));
    failed_ = true;
    status_ = kExitWaitRanOut;
    return false;
}

// Overwrites the options with the recording's own values, so it has to run before setUp() reads
// the scene, seed, screen size or data folder.
bool Runner::setUpReplay() {
    std::string error;
    if (!tape_.loadReplay(options_.replay, error)) {
        std::fprintf(stderr, "zintaro: cannot replay \"%s\": %s\n", options_.replay.c_str(), error.c_str());
        status_ = kExitBadInput;
        return false;
    }
    const RunRecord& run = tape_.replayed();
    options_.scene = "gameplay";
    options_.seed = run.seed;
    options_.screenWidth = run.screenWidth;
    options_.screenHeight = run.screenHeight;
    std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-replay-XXXXXX").string();
    // mkdtemp() replaces the X characters in the string itself, which is why it gets the mutable
    // buffer. The fresh folder keeps the replay's stored values apart from the player's.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "zintaro: cannot make a folder for the replay's stored values\n");
        status_ = kExitFatal;
        return false;
    }
    // Set only once the folder exists: the destructor deletes whatever this names, and an empty
    // path means there is nothing to delete.
    replayDataDir_ = pattern;
    options_.dataDir = replayDataDir_.string();
    runModes().recording = false;
    runModes().autopilot = run.autopilot;
    runModes().autopilotDrives = false;
    return true;
}

namespace {
// ZINTARO_SHOT_FROM_FRAME=N: a window's frames before frame N are neither drawn nor paced, so that a
// scripted screenshot gets to its moment at once (the gallery, scripts/screenshots.sh). 0 when unset.
std::int64_t firstShownFrame() {
    // Read from the environment once and then kept. Text that is not a number gives 0 and a
    // negative number is raised to 0, so in both cases frames are shown from the start.
    static const std::int64_t first = [] {
        const char* v = std::getenv("ZINTARO_SHOT_FROM_FRAME");
        return v ? std::max<std::int64_t>(0, std::atoll(v)) : std::int64_t{0};
    }();
    return first;
}
}  // namespace

int Runner::worldFramesOwed() {
    firstDeadline_ = engine::Backend::kEveryEvent;
    if (framesRun_ < firstShownFrame()) return 1;
    // The world always steps in frames of --dt, so a run recorded at any drawing rate replays exactly.
    // A drawing that comes early waits for real time to catch up; in a browser, which must not wait, it
    // is left out (the page keeps showing the last frame). A late one runs the world frames real time
    // owes, drawing only the last. The null window's frames last exactly --dt, so headless runs one
    // world frame a drawing and never waits.
    const double elapsed = backend_->frameSeconds();
    const double now = backend_->clockSeconds();
    // The first shown frame has no frame before it to keep time with: it is drawn at once (waiting
    // here held the launch back by a whole frame), and the frames after it keep time from its start.
    // So is a new scene's first frame: the time its load took is not time the scene has lived (without
    // it the home menu's first frames after a slow launch frame were stepped through undrawn).
    const bool newScene = world_->scenesLoaded() != scenesTimed_;
    scenesTimed_ = world_->scenesLoaded();
    if (framesRun_ == firstShownFrame() || newScene) {
        lag_ = 0.0;
        firstDeadline_ = now;
        return 1;
    }
    const double dt = options_.dt;
    lag_ += elapsed;
#ifdef __EMSCRIPTEN__
    if (lag_ < 0.5 * dt) return 0;
#endif
    // A screenshot of the last frame wants that frame drawn: such a run draws every world frame.
    const long most = options_.screenshot.empty() ? long{kMostWorldFramesPerDrawnFrame} : 1L;
    const int owed = static_cast<int>(std::clamp(std::lround(lag_ / dt), 1L, most));
    lag_ -= owed * dt;
    // Past the most a drawing runs, the rest is dropped.
    if (lag_ > 0.5 * dt) lag_ = 0.0;
    lag_ = std::max(lag_, -dt);
#ifndef __EMSCRIPTEN__
    if (lag_ < 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(-lag_));
#endif
    // The world frames cover real time up to now less what is still owed; each takes the events of its
    // own slice of it, the last one those up to that end.
    firstDeadline_ = now - lag_ - (owed - 1) * dt;
    return owed;
}

double Runner::eventDeadline() const {
    if (firstDeadline_ == engine::Backend::kEveryEvent) return firstDeadline_;
    return firstDeadline_ + frameOfDrawing_ * options_.dt;
}

void Runner::startOnline(const std::filesystem::path& dataDir) {
    const std::string server = online::configuredServer(options_.server, defaultServer_);
    if (server.empty()) {
        if (options_.daily || options_.race || options_.watch)
            engine::log::info(
                "online: --daily, --race and --watch need the online service (--server); the game plays on");
        return;
    }
    online_ = std::make_unique<online::OnlineSession>(*world_, server, dataDir);
    {
        using Kind = online::LaunchOrder::Kind;
        const engine::World::Entered here(*world_);
        if (options_.daily) online::setLaunchOrder({Kind::Daily, 0});
        if (options_.race) online::setLaunchOrder({Kind::Race, *options_.race});
        if (options_.watch) online::setLaunchOrder({Kind::Watch, *options_.watch});
    }
    tape_.onRunKept([this](const RunRecord& run, const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        online_->queueRun(bytes.str(), run.seed, run.endStep, run.continued);
    });
}

bool Runner::setUp() {
    if (!findAssets()) return false;
    if (!options_.replay.empty() && !setUpReplay()) return false;
    if (!openTrace() || !readScript()) return false;
    const std::filesystem::path dataDir = setUpDevice();
    if (!makeWorld(dataDir)) return false;
    if (!openBackend()) return false;
    drawThroughBackend();
    return true;
}

bool Runner::findAssets() {
    // Without its assets the game would run on with bare keys for labels, so it stops first.
    const std::vector<std::filesystem::path> candidates = engine::resources::defaultAssetsCandidates();
    if (engine::resources::useFirstHoldingAssets(candidates)) return true;
    std::string lookedIn;
    for (const std::filesystem::path& folder : candidates) lookedIn += (lookedIn.empty() ? "" : ", ") + folder.string();
    std::fprintf(stderr, "zintaro: no game assets (a folder with %s) in %s; set ZINTARO_ASSETS to the assets folder\n",
                 std::string(engine::resources::kAssetsSign).c_str(), lookedIn.c_str());
    status_ = kExitNoAssets;
    return false;
}

bool Runner::openTrace() {
    if (options_.trace.empty()) return true;
    if (engine::trace::open(options_.trace)) {
        stop_signals::dontWaitOn(engine::trace::descriptor());
        return true;
    }
    std::fprintf(stderr, "zintaro: cannot write the trace file \"%s\"\n", options_.trace.c_str());
    status_ = kExitFatal;
    return false;
}

bool Runner::scriptRefused(const std::string& why) {
    std::fprintf(stderr, "zintaro: %s\n", why.c_str());
    status_ = kExitBadInput;
    return false;
}

bool Runner::readScript() {
    if (options_.script.empty()) return true;
    if (options_.script == "-") {
        streamed_ = &std::cin;
        return true;
    }
    std::error_code ec;
    const std::string named = "\"" + options_.script + "\"";
    if (std::filesystem::is_directory(options_.script, ec))
        return scriptRefused("the script " + named + " is not a file");
    std::ifstream in(options_.script);
    if (!in) return scriptRefused("cannot read the script " + named);
    // A whole file is checked before anything runs, so a bad line never leaves half a run behind.
    std::string line;
    int number = 0;
    for (LineRead read; (read = readScriptLine(in, line)) != LineRead::End;) {
        ++number;
        if (read == LineRead::TooLong) return badLine(number, tooLongMessage());
        ParsedLine parsed = parseScriptLine(line, number);
        if (!parsed.error.empty()) return badLine(number, parsed.error);
        if (parsed.command) commands_.push_back(*parsed.command);
    }
    if (in.bad()) return scriptRefused("cannot read the script " + named);
    return true;
}

std::filesystem::path Runner::setUpDevice() {
    engine::random::overrideClockSeed(options_.seed);
    if (options_.replay.empty()) runModes().autopilot = options_.autopilot;
    if (!options_.lang.empty()) engine::device::overrideSystemLanguage(engine::device::languageFromName(options_.lang));
    engine::input::setScreenSize(options_.screenWidth, options_.screenHeight);
    const std::filesystem::path dataDir =
        options_.dataDir.empty() ? engine::device::defaultDataDirectory() : std::filesystem::path(options_.dataDir);
    engine::device::setDataDirectory(dataDir);
    engine::device::setHeadless(options_.headless);
    engine::settings::open(
        dataDir, options_.headless ? engine::settings::BackupRefresh::AtOpen : engine::settings::BackupRefresh::Later);
    // The player's volumes, and the language chosen in the settings unless the command line names one.
    SettingsPanel::applyVolumes();
    if (options_.lang.empty())
        if (const std::string chosen = engine::settings::getText(keys::kLanguage); !chosen.empty())
            engine::device::overrideSystemLanguage(chosen);
    run_store::removeLeftovers();
    return dataDir;
}

bool Runner::makeWorld(const std::filesystem::path& dataDir) {
    world_ = std::make_unique<engine::World>();
    engine::input::setScreenSize(options_.screenWidth, options_.screenHeight);
    registerAllScenes(*world_);
    if (!options_.stateHashes.empty()) {
        if (!stateHashes_.open(options_.stateHashes)) {
            std::fprintf(stderr, "zintaro: cannot write the state hashes to \"%s\"\n", options_.stateHashes.c_str());
            status_ = kExitFatal;
            return false;
        }
        stateHashes_.attach(*world_);
    }
    if (tape_.replaying()) {
        tape_.prepareReplay(*world_);
    } else {
        tape_.record(*world_);
        startOnline(dataDir);
    }
    engine::start_times::mark("set-up");
    if (world_->hasScene(options_.scene)) return true;
    std::string scenes;
    for (const std::string& name : world_->sceneNames()) scenes += (scenes.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "zintaro: unknown scene \"%s\" for --scene; the scenes are %s\n", options_.scene.c_str(),
                 scenes.c_str());
    status_ = kExitBadInput;
    return false;
}

bool Runner::openBackend() {
    if (backend_) return true;  // a test's own
    if (options_.headless) {
        backend_ = std::make_unique<engine::NullWindow>(options_.dt);
        return true;
    }
    engine::presentation::Table looks = art::table();
    speakPlayersLanguage(looks);
    engine::presentation::install(std::move(looks));
    engine::WindowOptions window;
    window.title = engine::presentation::current().windowTitle;
    window.width = options_.screenWidth;
    window.height = options_.screenHeight;
    // The window comes back as the last launch left it, unless the command line says otherwise.
    const int keptWidth = engine::settings::getInt(keys::kWindowWidth);
    const int keptHeight = engine::settings::getInt(keys::kWindowHeight);
    if (!options_.screenGiven && keptWidth >= kSmallestKeptWindow && keptHeight >= kSmallestKeptWindow &&
        keptWidth <= kLargestKeptWindow && keptHeight <= kLargestKeptWindow) {
        window.width = keptWidth;
        window.height = keptHeight;
    }
    window.fullscreen = options_.fullscreen || engine::settings::getInt(keys::kFullscreen) == 1;
    // The last frame is saved after the loop, once it has been shown.
    window.keepLastFrame = !options_.screenshot.empty();
    // A screenshot shows the scene at full size, however long its frames take.
    window.sceneScale = static_cast<float>(options_.sceneScale.value_or(options_.screenshot.empty() ? 0.0 : 1.0));
#ifndef __EMSCRIPTEN__
    window.iconSize = kWindowIconSize;
    window.paintIcon = [] { return icon::paint(kWindowIconSize, icon::Shape::Round); };
#endif
    std::string problem;
    backend_ = engine::createWindowBackend(window, &problem);
    windowOpened_ = backend_ != nullptr;
    if (!backend_) {
        std::fprintf(stderr, "zintaro: %s; run with --headless to play without a window\n", problem.c_str());
        status_ = kExitFatal;
        return false;
    }
    engine::start_times::mark("backend");
    return true;
}

void Runner::drawThroughBackend() {
    // Keys and pads move the focus over the interface and press its buttons.
    world_->setInputHook([this] { engine::ui_focus::frame(*world_); });
    world_->setRenderHook([this] {
        if (framesRun_ < firstShownFrame() || !drawing_) return;
        // A run played again from its recording ("What happened?") is drawn in the run's place.
        if (engine::SideWorld* side = engine::SideWorld::shown()) {
            side->draw([this](engine::World& w) { backend_->render(w); });
        } else {
            backend_->render(*world_);
        }
    });
}

// Gives nothing both at the end of the script and after a bad streamed line. run() tells them
// apart by failed_, which badLine() sets.
std::optional<Command> Runner::nextCommand() {
    if (!streamed_) {
        if (nextIndex_ >= commands_.size()) return std::nullopt;
        return commands_[nextIndex_++];
    }
    std::string line;
    for (LineRead read; (read = readScriptLine(*streamed_, line)) != LineRead::End;) {
        ++streamedLine_;
        if (read == LineRead::TooLong) {
            badLine(streamedLine_, tooLongMessage());
            return std::nullopt;
        }
        ParsedLine parsed = parseScriptLine(line, streamedLine_);
        if (!parsed.error.empty()) {
            badLine(streamedLine_, parsed.error);
            return std::nullopt;
        }
        if (parsed.command) return parsed.command;
    }
    return std::nullopt;
}

bool Runner::buildFirstScene() {
    // Set before loading, so that a load that fails is not tried again by the next frame or
    // command.
    sceneBuilt_ = true;
    prepareFirstScene(options_.scene);
    const bool loaded = world_->loadSceneNow(options_.scene);
    engine::start_times::mark("first-scene");
    return loaded;
}

bool Runner::runFrame() {
    // A stop signal ends the game here, as a quit does.
    if (stop_signals::received() != 0) return false;
    if (!sceneBuilt_) buildFirstScene();
    if (framesOwed_ == 0) {
        framesOwed_ = worldFramesOwed();
        frameOfDrawing_ = 0;
        if (framesOwed_ == 0) return true;
    }
    if (!backend_->pollEvents(*world_, eventDeadline())) {
        status_ = kExitOk;
        return false;
    }
    drawing_ = frameOfDrawing_ + 1 == framesOwed_;
    // While a replay plays, the taps are the recording's alone.
    if (tape_.replaying() && !tape_.replayDone())
        engine::input::loop::discardQueuedExcept(RunTape::kReplayFinger, RunTape::kReplayFingers);
    // Named before the frame: a scene load asked for in it takes place after its drawing.
    const bool marked = engine::start_times::enabled() && framesRun_ < kMarkedFrames;
    const std::string shown = marked ? world_->sceneName() : std::string();
    liftDueTouches();
    tape_.beforeFrame(*world_);
    world_->runFrame(options_.dt);
    tape_.afterFrame(*world_);
    if (online_) online_->tick(tape_.runUnderWay());
    ++frameOfDrawing_;
    if (drawing_) {
        backend_->present();
        framesOwed_ = 0;
        if (framesRun_ >= firstShownFrame()) ++framesDrawn_;
    }
    ++framesRun_;
    scriptTapsThisFrame_ = 0;
    if (marked)
        engine::start_times::mark("frame " + std::to_string(framesRun_) + " " + shown + (drawing_ ? "" : " undrawn"));
    if (framesRun_ == kFramesBeforeSettingsBackup) engine::settings::refreshPendingBackup();
    if (tape_.failed()) {
        std::fprintf(stderr, "zintaro: replay of \"%s\" %s\n", options_.replay.c_str(), tape_.failure().c_str());
        failed_ = true;
        status_ = kExitFatal;
        return false;
    }
    if (tape_.replayDone() && !replayReported_) {
        replayReported_ = true;
        std::printf("replay: %s\n", tape_.summary().c_str());
        std::fflush(stdout);
        // Headless there is nothing more to see; a window stays on the run's end until it is closed,
        // and a run that was left rather than lost stands still where the recording ends.
        if (options_.headless && options_.script.empty()) return false;
        if (!tape_.replayed().fell) engine::time::setTimeScale(0.0f);
    }
    if (world_->quitRequested()) {
        if (quitScene_.empty()) return false;
        world_->cancelQuit();
        world_->loadScene(quitScene_);
    }
    if (options_.frames && framesRun_ >= *options_.frames) return false;
    return true;
}

double Runner::scriptClock() const { return static_cast<double>(framesRun_) * options_.dt; }

bool Runner::pressesButton(int finger, engine::Vec2 topLeftPixel) {
    if (!world_ || !sceneBuilt_) return false;
    const engine::Vec2 screen(static_cast<float>(engine::input::screenWidth()),
                              static_cast<float>(engine::input::screenHeight()));
    engine::ui_layout::build(*world_, screen, scriptLayout_, engine::input::screenDensity(),
                             engine::input::screenPixelsPerPoint());
    engine::ui_layout::noteShown(scriptLayout_, scriptClock());
    if (!scriptPresses_.down(scriptLayout_, finger, engine::Vec2(topLeftPixel.x, screen.y - topLeftPixel.y),
                             scriptClock()))
        return false;
    // A touch on a button hides the keys' focus ring, as a finger's in a window does.
    engine::ui_focus::pointerUsed();
    return true;
}

void Runner::liftButton(int finger, engine::Vec2 topLeftPixel) {
    const engine::Vec2 screen(static_cast<float>(engine::input::screenWidth()),
                              static_cast<float>(engine::input::screenHeight()));
    engine::ui_layout::build(*world_, screen, scriptLayout_, engine::input::screenDensity(),
                             engine::input::screenPixelsPerPoint());
    engine::ui_layout::noteShown(scriptLayout_, scriptClock());
    scriptPresses_.up(scriptLayout_, finger, engine::Vec2(topLeftPixel.x, screen.y - topLeftPixel.y), true,
                      scriptClock());
}

void Runner::liftDueTouches() {
    if (lifts_.empty()) return;
    for (const ScriptedLift& lift : lifts_)
        if (lift.beforeFrame <= framesRun_) liftButton(lift.finger, lift.at);
    std::erase_if(lifts_, [this](const ScriptedLift& lift) { return lift.beforeFrame <= framesRun_; });
}

bool Runner::execute(const Command& c) {
    using Kind = Command::Kind;
    auto needScene = [&] {
        if (!sceneBuilt_) buildFirstScene();
    };
    switch (c.kind) {
        case Kind::Set: engine::settings::setInt(c.name, static_cast<std::int32_t>(c.number)); return true;
        case Kind::SetText: engine::settings::setText(c.name, c.text); return true;
        case Kind::Wait:
            for (std::int64_t i = 0; i < c.number; ++i)
                if (!runFrame()) return false;
            return true;
        case Kind::WaitSteps: {
            needScene();
            const std::int64_t target = engine::time::fixedStepCount() + c.number;
            for (std::int64_t i = 0; engine::time::fixedStepCount() < target; ++i) {
                if (i >= kWaitSceneLimit) return waitRanOut(c, "fixed steps did not come");
                if (!runFrame()) return false;
            }
            return true;
        }
        case Kind::WaitScene: {
            // Only a load that happens after this command counts (the first scene included).
            const std::int64_t loadsBefore = sceneBuilt_ ? world_->scenesLoaded() : 0;
            for (std::int64_t i = 0; i < kWaitSceneLimit; ++i) {
                needScene();
                const bool loadedBeforeThisFrame =
                    world_->sceneName() == c.name && world_->scenesLoaded() != loadsBefore;
                if (!runFrame()) return false;
                if (loadedBeforeThisFrame) return true;
            }
            return waitRanOut(c, "scene \"" + c.name + "\" was not loaded");
        }
        case Kind::Tap: {
            const int finger = scriptTapsThisFrame_++;
            if (pressesButton(finger, {c.x, c.y})) {
                lifts_.push_back({finger, {c.x, c.y}, framesRun_ + 1});
            } else {
                engine::input::queueTap(finger, {c.x, c.y});
            }
            return true;
        }
        case Kind::TouchDown:
            scriptTouchAt_ = {c.x, c.y};
            if (!pressesButton(0, {c.x, c.y})) engine::input::queueTouchDown(0, {c.x, c.y});
            return true;
        case Kind::TouchUp:
            if (scriptPresses_.pressed()) {
                liftButton(0, scriptTouchAt_);
            } else {
                engine::input::queueTouchUp(0);
            }
            return true;
        case Kind::Key: engine::input::queueKeyPress(c.key); return true;
        case Kind::KeyDown: engine::input::queueKeyDown(c.key); return true;
        case Kind::KeyUp: engine::input::queueKeyUp(c.key); return true;
        case Kind::Type:
            // The open text field's whole text, as a phone's keyboard leaves it (nothing while none is open).
            engine::text_input::replace(c.text);
            return true;
        case Kind::Pad: engine::input::queuePadPress(c.pad); return true;
        case Kind::Press: {
            needScene();
            // A button in a closed folding panel (the game-over screen's "More") is pressed as the player
            // would press it: the panel opens first.
            engine::Button* button = engine::ui::buttonToPress(*world_, c.name);
            if (!button && !world_->find(c.name)) return badLine(c.line, "no active object named \"" + c.name + "\"");
            if (!button) return badLine(c.line, "\"" + c.name + "\" has no button");
            button->click();
            return true;
        }
        case Kind::Call: {
            needScene();
            engine::GameObject* o = world_->find(c.name);
            if (!o) return badLine(c.line, "no active object named \"" + c.name + "\"");
            engine::Component* target = nullptr;
            for (const auto& comp : o->components())
                if (!comp->isRemoved() && c.text == comp->typeName()) target = comp.get();
            if (!target) return badLine(c.line, "\"" + c.name + "\" has no component " + c.text);
            engine::Operations ops;
            target->listOperations(ops);
            switch (ops.call(c.operation, c.argument)) {
                case engine::Operations::Result::Done: return true;
                case engine::Operations::Result::Unknown:
                    return badLine(c.line, c.text + " has no operation \"" + c.operation + "\"");
                case engine::Operations::Result::NeedsInt:
                    return badLine(c.line, c.text + "." + c.operation + " needs an integer argument");
                case engine::Operations::Result::TakesNoArgument:
                    return badLine(c.line, c.text + "." + c.operation + " takes no argument");
            }
            return true;
        }
        case Kind::Pause:
            needScene();
            world_->setPaused(true);
            return true;
        case Kind::Resume:
            needScene();
            world_->setPaused(false);
            return true;
        case Kind::Load:
            needScene();
            world_->loadScene(c.name);
            return true;
        case Kind::Dump: engine::trace::emit(dumpEvent(*world_)); return true;
        case Kind::Quit: return false;
    }
    return true;
}

bool Runner::frame() {
    // Ends with a drawn frame, or with a drawing that came too early and ran nothing.
    do {
        if (!runFrame()) return false;
    } while (framesOwed_ != 0);
    return true;
}

// Builds the scene at once, unlike run(), and runs no frame. False means that set-up failed and
// status_ holds the reason.
bool Runner::begin() {
    if (!setUp()) return false;
    buildFirstScene();
    return true;
}

int Runner::run() {
    stop_signals::catchThem();
    if (!setUp()) return status_;
    const bool scripted = !options_.script.empty();
    bool going = true;
    if (scripted) {
        while (going) {
            std::optional<Command> c = nextCommand();
            if (!c) break;
            going = execute(*c);
            if (streamed_) engine::trace::flush();
        }
    } else {
        while (runFrame()) {}
    }
    if (const int signal = stop_signals::received(); signal != 0) {
        // The rest of the ending (the run under way stored, the stored values closed) is the quit's.
        std::fprintf(stderr, "zintaro: ended by signal %d\n", signal);
        engine::trace::flush();
        return stop_signals::exitStatus(signal);
    }
    if (failed_) return status_;
    if (!sceneBuilt_) buildFirstScene();
    if (!options_.screenshot.empty()) {
        if (!backend_->saveScreenshot(options_.screenshot)) {
            std::fprintf(stderr, "zintaro: could not save the screenshot \"%s\"\n", options_.screenshot.c_str());
            return kExitFatal;
        }
    }
    engine::trace::flush();
    return kExitOk;
}

}  // namespace zintaro::app
