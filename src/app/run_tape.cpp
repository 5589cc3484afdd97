// Recording and replaying run scenes frame by frame and step by step.
#include "app/run_tape.h"

#include <ctime>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "platform/engine.h"
#include "play/controlador_inputs.h"
#include "replay/current_run.h"
#include "replay/run_modes.h"
#include "replay/run_start.h"
#include "replay/run_store.h"
#include "replay/state_hash.h"
#include "run/controlador_juego.h"
#include "run/datos_entre_partidas.h"
#include "scenes/gameplay.h"

namespace zintaro::app {

namespace {

// Records a run as taps and regular state hashes, or plays such a record back and compares.
// beforeFrame notices scene loads, opens or closes a run and queues the taps of a replay; the
// fixed-step hook counts steps and stores or compares hashes; afterFrame counts frames, stores
// taps and settles how the run ended. They share frame_, step_ and runEnded_, which are reset at
// each scene load. Each frame has to run between beforeFrame and afterFrame, and loadReplay has to
// come before prepareReplay.
constexpr const char* kRunScene = "gameplay";

// Null when the object is not found or lacks the component; afterFrame then leaves that frame
// unjudged.
ControladorJuego* runController() {
    engine::GameObject* o = engine::scene::find(names::kControladorJuegoo);
    return o ? o->get<ControladorJuego>() : nullptr;
}

ControladorInputs* inputReader() {
    engine::GameObject* o = engine::scene::find(names::kControladorInputs);
    return o ? o->get<ControladorInputs>() : nullptr;
}

}  // namespace

void RunTape::attach(engine::World& world) {
    // Another observer of the fixed steps (the state-hash file) keeps its place before this one.
    std::function<void()> previous = world.fixedStepHook();
    // The hook holds this tape and the world by address, so both must outlive its calls. Attaching
    // twice would count every step twice.
    world.setFixedStepHook([this, previous, &world] {
        if (previous) previous();
        afterFixedStep(world);
    });
}

RunTape::~RunTape() {
    // Clears the shared pointer only if it points into this object, so a recording set by someone
    // else stays in place.
    if (currentRunRecording() == &tape_ || currentRunRecording() == &replay_) setCurrentRunRecording(nullptr);
}

void RunTape::record(engine::World& world) {
    mode_ = Mode::Record;
    attach(world);
    setCurrentRunRecording(&tape_);
}

bool RunTape::loadReplay(const std::string& file, std::string& error) {
    ParsedRun parsed = run_store::load(file);
    if (!parsed.run) {
        error = parsed.error;
        return false;
    }
    replay_ = *parsed.run;
    mode_ = Mode::Replay;
    setCurrentRunRecording(&replay_);
    return true;
}

void RunTape::prepareReplay(engine::World& world) {
    attach(world);
    putBackRunStart(replay_, world, plantillaNoSeDestruye());
}

void RunTape::startRecording(engine::World& world) {
    // Drops everything from the run before. The reserves follow it because this assignment may
    // give up the room held earlier.
    tape_ = RunRecord();
    // Read once at the start, so a later change of the mode does not alter whether this run is
    // kept.
    keep_ = runModes().recording;
    // Room for a long run's taps and check hashes, so that recording takes no memory during the run.
    tape_.inputs.reserve(kTapsRoom);
    tape_.checks.reserve(kChecksRoom);
    tape_.gameVersion = ZINTARO_VERSION;
    tape_.startedAt = static_cast<std::int64_t>(std::time(nullptr));
    // The run controller seeded the generator when the scene was built.
    tape_.seed = engine::random::lastSeed();
    const engine::time::ClockState clock = engine::time::clockState();
    tape_.clock = clock.clock;
    tape_.accumulator = clock.accumulator;
    namespace s = engine::settings;
    tape_.left = s::getInt(keys::kSelCharIdLeft);
    tape_.right = s::getInt(keys::kSelCharIdRight);
    tape_.screenWidth = engine::input::screenWidth();
    tape_.screenHeight = engine::input::screenHeight();
    tape_.record = s::getInt(keys::kRecord);
    tape_.tutorial = s::getInt(keys::kTutorial);
    tape_.colourBlindSafe = s::getInt(keys::kColourBlindSafe) == 1;
    tape_.autopilot = runModes().autopilot;
    tape_.continued = s::getInt(keys::kContinuar) == 1;
    if (engine::GameObject* o = world.find(names::kNoSeDestruyeCopia)) {
        if (const datosEntrePartidas* d = o->get<datosEntrePartidas>()) {
            tape_.offerUsed = d->retryUnaVez;
            tape_.carriedMetres = d->puntos;
            tape_.carriedLevel = d->nivel;
            tape_.carriedStadium = d->posicion_estadio;
            tape_.carriedGoal = d->posicion_porteria;
            tape_.carriedLine = d->posicionLinea;
        }
    }
}

void RunTape::endRecording(bool fell) {
    // A fall, a full tape, a scene change and finish can each try to end the same run; only the
    // first call counts, so a run is saved at most once.
    if (runEnded_) return;
    runEnded_ = true;
    if (mode_ != Mode::Record) return;
    // frame_ counts finished frames while endFrame is an index from 0: after 100 frames the last
    // one is 99.
    tape_.endFrame = frame_ > 0 ? frame_ - 1 : 0;
    tape_.endStep = step_;
    tape_.metres = lastMetres_;
    tape_.fell = fell;
    // A scene without a single tap is no run: the game-over screen shown again, or a run never started.
    if (tape_.inputs.empty() || !keep_) return;
    const std::optional<std::filesystem::path> file = run_store::save(tape_);
    if (file && onKept_) onKept_(tape_, *file);
}

bool RunTape::recordingFull() const {
    // Room for one more frame of taps and of fixed steps.
    return tape_.inputs.size() + RunInput::kMostInOneFrame > RunLimits::kMostTaps ||
           step_ + engine::time::kMostStepsPerFrame > RunLimits::kMostSteps || frame_ + 1 >= RunLimits::kMostFrames;
}

void RunTape::fail(const std::string& why) {
    // Later mismatches mostly follow from the first, so only the first reason is kept.
    if (failure_.empty()) failure_ = why;
}

void RunTape::beforeFrame(engine::World& world) {
    if (mode_ == Mode::Off) return;
    if (world.scenesLoaded() != seenLoads_) {
        const bool first = seenLoads_ < 0;
        seenLoads_ = world.scenesLoaded();
        // The old run is closed before the counters below are reset, because endRecording and the
        // message still read them.
        if (inRun_ && !runEnded_) {
            if (mode_ == Mode::Replay)
                fail("the run scene was left at frame " + std::to_string(frame_) +
                     ", before the recorded end at frame " + std::to_string(replay_.endFrame));
            endRecording(false);
        }
        // Recording takes up each load of the run scene, but a replay follows only the first scene
        // seen, so a later run is not held against the same tape.
        inRun_ = world.sceneName() == kRunScene && (mode_ == Mode::Record || first);
        runEnded_ = false;
        frame_ = 0;
        step_ = 0;
        lastMetres_ = 0;
        stepAtFrameStart_ = 0;
        if (inRun_ && mode_ == Mode::Record) startRecording(world);
        if (inRun_ && mode_ == Mode::Replay) {
            // The leftover time decides how many fixed steps a frame runs, so without it the steps
            // would fall in other frames than recorded.
            engine::time::setClockState({replay_.clock, replay_.accumulator});
            // The replayed fingers are exactly the taps the recording counted, however many a frame.
            if (ControladorInputs* reader = inputReader()) reader->dosPulgares = true;
        }
    }
    if (mode_ != Mode::Replay || !inRun_ || runEnded_ || failed()) return;
    // Two-thumb play may have counted more than one tap in a frame: each comes down as its own finger.
    int finger = kReplayFinger;
    // Taps lie in frame order, so the cursor only moves forward and stops at the first tap of a
    // later frame.
    while (nextInput_ < replay_.inputs.size() && replay_.inputs[nextInput_].frame == frame_ &&
           finger < kReplayFinger + kReplayFingers) {
        const RunInput& in = replay_.inputs[nextInput_];
        // Both sides hold the steps finished before this frame. A difference means that earlier
        // frames ran another number of steps, even if the frame number agrees.
        if (in.step != step_)
            fail("drifted at step " + std::to_string(step_) + ": tap " + std::to_string(nextInput_ + 1) + " of frame " +
                 std::to_string(frame_) + " was recorded at step " + std::to_string(in.step));
        engine::input::queueTap(finger++, engine::Vec2(in.x, in.y));
        ++nextInput_;
    }
}

void RunTape::afterFixedStep(engine::World& world) {
    if (!inRun_ || runEnded_) return;
    ++step_;
    // step_ has just been raised, so the first hash belongs to step kCheckInterval and not to step
    // 0.
    if (step_ % RunRecord::kCheckInterval != 0) return;
    const std::uint64_t hash = runStateHash(world);
    ++checksSoFar_;
    if (mode_ == Mode::Record) {
        tape_.checks.push_back({step_, hash});
        return;
    }
    if (failed()) return;
    while (nextCheck_ < replay_.checks.size() && replay_.checks[nextCheck_].step < step_) ++nextCheck_;
    if (nextCheck_ < replay_.checks.size() && replay_.checks[nextCheck_].step == step_) {
        if (replay_.checks[nextCheck_].hash != hash)
            fail("drifted at step " + std::to_string(step_) + ": the state hash is " + hashText(hash) +
                 ", the recording has " + hashText(replay_.checks[nextCheck_].hash));
        ++nextCheck_;
    }
}

void RunTape::afterFrame(engine::World& world) {
    if (mode_ == Mode::Off || !inRun_ || runEnded_) return;
    // From here on this frame's own index is frame_ - 1, used for the stored taps and for the
    // replay's end.
    ++frame_;
    // The frame ended by building the next scene: what it holds belongs to the next run.
    if (world.scenesLoaded() != seenLoads_) return;
    const ControladorJuego* j = runController();
    if (!j) return;
    lastMetres_ = j->puntos;
    if (mode_ == Mode::Record) {
        // The taps the run's input reader counted in this frame.
        const ControladorInputs* reader = inputReader();
        const ControladorInputs::Taps taps = ControladorInputs::tapsThisFrame(reader && reader->dosPulgares);
        // Integer halving: a width of 1281 gives 640, so a tap at 639 is side -1, at 640 side 0
        // and at 641 side 1.
        const float half = static_cast<float>(engine::input::screenWidth() / 2);
        for (int i = 0; i < taps.count; ++i) {
            const engine::Vec2 at = taps.at[static_cast<std::size_t>(i)];
            RunInput in;
            in.frame = frame_ - 1;
            in.step = stepAtFrameStart_;
            in.side = at.x < half ? -1 : (at.x > half ? 1 : 0);
            in.x = at.x;
            in.y = at.y;
            tape_.inputs.push_back(in);
        }
        // Moved on only after the taps are stored, since they must carry the step count from
        // before this frame, which beforeFrame compares in a replay.
        stepAtFrameStart_ = step_;
        if (!j->unaVez) {
            endRecording(true);
        } else if (recordingFull()) {
            // Kept as a run left here, which reads and replays; the run itself goes on unrecorded.
            engine::log::warning("runs: the run has reached the longest a recording holds; it is kept up to here");
            endRecording(false);
        }
        return;
    }
    // Replaying.
    const std::int64_t done = frame_ - 1;
    const bool ended = !j->unaVez;
    // With a recorded fall at frame 200, an end at frame 150 is a drift and an end at 200 goes on
    // to the checks below. A recording that was left without a fall allows no end at all.
    if (ended && (done != replay_.endFrame || !replay_.fell)) {
        fail("drifted at step " + std::to_string(step_) + ": the run ended at frame " + std::to_string(done) +
             " with " + std::to_string(j->puntos) + " m; the recording " +
             (replay_.fell ? "ends at frame " + std::to_string(replay_.endFrame) : std::string("never fell")));
        runEnded_ = true;
        return;
    }
    if (done < replay_.endFrame) return;
    runEnded_ = true;
    if (replay_.fell && !ended) {
        fail("drifted at step " + std::to_string(step_) + ": the recording falls at frame " +
             std::to_string(replay_.endFrame) + " but the run goes on");
        return;
    }
    if (j->puntos != replay_.metres) {
        fail("drifted at step " + std::to_string(step_) + ": the run ended with " + std::to_string(j->puntos) +
             " m, the recording with " + std::to_string(replay_.metres) + " m");
        return;
    }
    // A hash or tap that failed earlier still denies success, even when the end frame and the
    // metres agree.
    if (!failed()) {
        replayDone_ = true;
        summary_ = std::to_string(replay_.inputs.size()) + " taps and " + std::to_string(replay_.checks.size()) +
                   " check hashes matched; the run ended at " + std::to_string(j->puntos) + " m as recorded";
    }
}

void RunTape::finish() {
    // Covers quitting in the middle of a run: the tape is closed as a run that did not fall.
    if (mode_ == Mode::Record && inRun_ && !runEnded_) endRecording(false);
}

}  // namespace zintaro::app
