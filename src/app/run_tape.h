// Records every run scene to the data directory's runs/, or replays one recording and checks that it
// plays out exactly: its taps at their frames, its check hashes at their steps, its end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/world.h"
#include "replay/run_record.h"

namespace zintaro::app {

class RunTape {
public:
    // The fingers the replayed taps use, one a tap of the same frame; every other input is dropped while
    // a replay plays.
    static constexpr int kReplayFinger = 77;
    static constexpr int kReplayFingers = RunInput::kMostInOneFrame;

    RunTape() = default;
    ~RunTape();
    RunTape(const RunTape&) = delete;
    RunTape& operator=(const RunTape&) = delete;

    // Recording: from now on every run scene of the world is recorded and stored when it ends.
    void record(engine::World& world);
    // Replaying: reads the file; false (with the reason in error) when it is refused.
    bool loadReplay(const std::string& file, std::string& error);
    const RunRecord& replayed() const { return replay_; }
    // Before the first scene of a replay: the stored values and the carried state the run started from.
    void prepareReplay(engine::World& world);

    void beforeFrame(engine::World& world);
    void afterFrame(engine::World& world);
    // The program is ending: a run still under way is stored as it stands.
    void finish();

    bool replaying() const { return mode_ == Mode::Replay; }
    // A run scene is being played and recorded, and has not ended yet.
    bool runUnderWay() const { return mode_ == Mode::Record && inRun_ && !runEnded_; }
    // Called with every run kept in the store, and its file.
    void onRunKept(std::function<void(const RunRecord&, const std::filesystem::path&)> call) {
        onKept_ = std::move(call);
    }
    // The replay reached the recorded end with everything equal.
    bool replayDone() const { return replayDone_; }
    // The replay drifted: failure() names the step.
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::string& summary() const { return summary_; }
    // Check hashes taken or compared so far (the benchmark tells the frames that took one).
    std::int64_t checksSoFar() const { return checksSoFar_; }

private:
    // About 20 minutes of play (a check hash every 50 steps, a tap a second and more).
    static constexpr std::size_t kTapsRoom = 2048;
    static constexpr std::size_t kChecksRoom = 1536;
    enum class Mode { Off, Record, Replay };
    void attach(engine::World& world);
    void afterFixedStep(engine::World& world);
    void startRecording(engine::World& world);
    void endRecording(bool fell);
    // The run being recorded has come near RunLimits: the recording ends before it would pass them.
    bool recordingFull() const;
    void fail(const std::string& why);

    Mode mode_ = Mode::Off;
    std::int64_t seenLoads_ = -1;
    bool inRun_ = false;  // the current scene is a run scene being recorded or replayed
    bool runEnded_ = false;
    // Whether the run being recorded is stored when it ends: decided as it starts, since a run for
    // show puts the recording back on as it leaves.
    bool keep_ = false;
    std::int64_t frame_ = 0;  // frames of the run scene completed
    std::int64_t step_ = 0;   // fixed steps of the run scene completed
    int lastMetres_ = 0;
    std::int64_t stepAtFrameStart_ = 0;
    RunRecord tape_;    // being recorded
    RunRecord replay_;  // being replayed
    std::size_t nextInput_ = 0;
    std::size_t nextCheck_ = 0;
    std::int64_t checksSoFar_ = 0;
    bool replayDone_ = false;
    std::string failure_;
    std::string summary_;
    std::function<void(const RunRecord&, const std::filesystem::path&)> onKept_;
};

}  // namespace zintaro::app
