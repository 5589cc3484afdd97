// A recorded run played again in a world beside the live one: built as it started, fed its taps at
// their frames, its check hashes compared as it goes, with nothing it does reaching the live run, the
// player's stored values or files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/side_world.h"
#include "replay/run_modes.h"
#include "replay/run_record.h"

namespace zintaro {

class Resimulation {
public:
    // The finger its taps use, as the program's replays use.
    static constexpr int kTapFinger = 77;

    struct Setup {
        // Registers the run scene in the world given.
        std::function<void(engine::World&)> registerRunScene;
        // The carried-state object the run scene finds.
        const engine::Template* carried = nullptr;
        // The real length of a frame of the run.
        double frameSeconds = 1.0 / 60.0;
    };

    // Builds the run scene as the recording started it. False (with the reason in drift()) when it cannot.
    bool begin(const RunRecord& run, const Setup& setup);
    // The same for a recording still being made (the live run's): its taps and check hashes are read as
    // they come, so the replay may go up to the frames recorded so far. The recording must outlive this.
    bool follow(const RunRecord& live, const Setup& setup);
    // One frame of the run scene, the recording's tap of that frame first; false once it has drifted.
    bool frame();
    // Frames, nothing drawn, until this many frames of the run scene are done.
    bool runTo(std::int64_t framesDone);

    // Calls into the replayed world.
    void inside(const std::function<void()>& call);
    // Called in the replayed world after each of its fixed steps (tests compare the state step by step).
    void setStepObserver(std::function<void(engine::World&)> observer) { stepObserver_ = std::move(observer); }
    engine::SideWorld& side() { return *side_; }
    std::int64_t framesDone() const { return frame_; }
    std::int64_t stepsDone() const { return step_; }
    const RunRecord& run() const { return *source_; }
    bool drifted() const { return !drift_.empty(); }
    const std::string& drift() const { return drift_; }

private:
    bool build(const RunRecord& run, const Setup& setup);
    void afterStep();

    std::unique_ptr<engine::SideWorld> side_;
    RunRecord run_;
    const RunRecord* source_ = &run_;  // run_, or the recording followed
    double frameSeconds_ = 1.0 / 60.0;
    std::int64_t frame_ = 0;
    std::int64_t step_ = 0;
    std::size_t nextInput_ = 0;
    std::size_t nextCheck_ = 0;
    std::string drift_;
    std::function<void(engine::World&)> stepObserver_;
};

}  // namespace zintaro
