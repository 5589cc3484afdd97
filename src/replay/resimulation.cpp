// Playing a recorded run again, frame by frame, in a side world.
#include "replay/resimulation.h"

#include <utility>

#include "common/object_names.h"
#include "platform/engine.h"
#include "play/controlador_inputs.h"
#include "replay/run_start.h"
#include "replay/state_hash.h"

namespace zintaro {

namespace {
// Rebuilds a recorded run in its own side world and replays it, comparing as it goes. begin() or
// follow() chooses the recording and build() sets up the world; then frame() queues the taps due
// and runs one frame, during which the fixed-step hook calls afterStep() to compare check hashes.
// Both halves share the frame and step counters and two cursors that only move forward through the
// recording. The first difference found fills drift_, after which frame() refuses to go on.
constexpr const char* kRunScene = "gameplay";
}

void Resimulation::inside(const std::function<void()>& call) { side_->inside(call); }

bool Resimulation::begin(const RunRecord& run, const Setup& setup) {
    // Copied, so the caller's recording may go away while this one replays.
    run_ = run;
    return build(run_, setup);
}

bool Resimulation::follow(const RunRecord& live, const Setup& setup) {
    // Clears the copy of an earlier begin(); source_ will point at the live recording itself,
    // whose lists may grow between frames.
    run_ = RunRecord();
    return build(live, setup);
}

bool Resimulation::build(const RunRecord& run, const Setup& setup) {
    source_ = &run;
    frameSeconds_ = setup.frameSeconds;
    frame_ = step_ = 0;
    nextInput_ = nextCheck_ = 0;
    drift_.clear();
    if (!setup.registerRunScene || !setup.carried) {
        drift_ = "no run scene to build";
        return false;
    }
    side_ = std::make_unique<engine::SideWorld>();
    bool built = false;
    inside([&] {
        // The recording brings its own taps; nothing of it is recorded again.
        RunModes& modes = runModes();
        modes.autopilot = run.autopilot;
        // Otherwise the autopilot would tap as well as the recording, and each of its taps would
        // come down twice.
        modes.autopilotDrives = false;
        modes.recording = false;
        engine::World& world = side_->world();
        // Seed, screen size and the stored start values go in before the scene loads, since what
        // is built then may already depend on them.
        engine::random::overrideClockSeed(run.seed);
        engine::input::setScreenSize(run.screenWidth, run.screenHeight);
        setup.registerRunScene(world);
        world.setFixedStepHook([this] { afterStep(); });
        putBackRunStart(run, world, *setup.carried);
        built = world.loadSceneNow(kRunScene);
        // The fingers that come down are exactly the taps the recording counted, however many a frame.
        if (engine::GameObject* reader = world.find(names::kControladorInputs))
            if (ControladorInputs* inputs = reader->get<ControladorInputs>()) inputs->dosPulgares = true;
        // Comes after the load, so that the first frame starts from the recorded clock and
        // leftover time and its fixed steps fall as they did in the run.
        engine::time::setClockState({run.clock, run.accumulator});
    });
    if (!built) drift_ = "the run scene could not be built";
    return built;
}

bool Resimulation::frame() {
    if (drifted()) return false;
    inside([&] {
        // Two-thumb play may have counted a few taps in one frame: each comes down as its own finger.
        int finger = kTapFinger;
        while (nextInput_ < source_->inputs.size() && source_->inputs[nextInput_].frame == frame_) {
            const RunInput& in = source_->inputs[nextInput_];
            // Steps are compared before the frame runs: a tap recorded at step 120 while only 119
            // are done means the two runs have parted. The frame is still finished, and the false
            // comes at its end.
            if (in.step != step_)
                drift_ = "tap " + std::to_string(nextInput_ + 1) + " of frame " + std::to_string(frame_) +
                         " came at step " + std::to_string(step_) + ", recorded at step " + std::to_string(in.step);
            engine::input::queueTap(finger++, engine::Vec2(in.x, in.y));
            ++nextInput_;
        }
        side_->world().runFrame(frameSeconds_);
        ++frame_;
    });
    return !drifted();
}

bool Resimulation::runTo(std::int64_t framesDone) {
    // Returns true at once when the replay is already at or past that frame.
    while (frame_ < framesDone)
        if (!frame()) return false;
    return true;
}

void Resimulation::afterStep() {
    // Counted first, so the first step is 1 and the first check falls on step kCheckInterval.
    ++step_;
    if (stepObserver_) stepObserver_(side_->world());
    if (step_ % RunRecord::kCheckInterval != 0 || drifted()) return;
    while (nextCheck_ < source_->checks.size() && source_->checks[nextCheck_].step < step_) ++nextCheck_;
    // A followed recording may not hold this check yet; the step then passes without a comparison.
    if (nextCheck_ >= source_->checks.size() || source_->checks[nextCheck_].step != step_) return;
    const std::uint64_t hash = runStateHash(side_->world());
    if (hash != source_->checks[nextCheck_].hash)
        drift_ = "the state hash at step " + std::to_string(step_) + " is " + hashText(hash) + ", the recording has " +
                 hashText(source_->checks[nextCheck_].hash);
    ++nextCheck_;
}

}  // namespace zintaro
