// The game at any drawing rate: a player's taps at the same real moments give the same states whether the
// frames are drawn 60, 30 or 20 times a second, the game keeps real time, and the run recorded at the
// slowest rate replays exactly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "platform/engine.h"
#include "replay/run_record.h"
#include "replay/run_store.h"

using namespace zintaro::app;
namespace fs = std::filesystem;

namespace {

constexpr double kWorldFrame = 1.0 / 60.0;
// Half a minute of play after the first frame, which is drawn alone: whole drawings at every rate.
constexpr std::int64_t kWorldFrames = 1 + 1800;

struct TimedTap {
    double at;  // seconds on the backend's clock
    engine::Vec2 where;
};

// A window whose every drawing takes `drawSeconds` of its own clock, and whose events are the taps, each
// stamped with its moment; the first drawing comes at 0.
class SlowDrawing final : public engine::Backend {
public:
    SlowDrawing(double drawSeconds, std::vector<TimedTap> taps)
        : draw_(drawSeconds), clock_(-drawSeconds), taps_(std::move(taps)) {}
    using Backend::pollEvents;
    bool pollEvents(engine::World&, double until) override {
        for (; next_ < taps_.size() && taps_[next_].at <= until; ++next_)
            engine::input::queueTap(0, taps_[next_].where);
        return true;
    }
    void render(engine::World&) override {}
    void present() override {}
    bool saveScreenshot(const fs::path&) override { return false; }
    double frameSeconds() override {
        clock_ += draw_;
        return draw_;
    }
    double clockSeconds() override { return clock_; }

private:
    double draw_;
    double clock_;
    std::vector<TimedTap> taps_;
    std::size_t next_ = 0;
};

// The taps of a recorded run, each in the middle of the real time of the world frame it was played in.
std::vector<TimedTap> tapsOf(const zintaro::RunRecord& run) {
    std::vector<TimedTap> taps;
    for (const zintaro::RunInput& in : run.inputs)
        taps.push_back({(static_cast<double>(in.frame) - 0.5) * kWorldFrame, engine::Vec2(in.x, in.y)});
    return taps;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Played {
    std::string hashes;
    std::int64_t drawn = 0;
    fs::path recording;
};

// Half a minute of the run at a drawing rate: with the taps, or the autopilot's when there are none.
Played play(const fs::path& dir, const std::string& name, double drawSeconds, const std::vector<TimedTap>& taps) {
    const fs::path data = dir / ("data-" + name);
    Options options;
    options.headless = true;
    options.scene = "gameplay";
    options.seed = 1;
    options.dataDir = data.string();
    options.stateHashes = (dir / (name + ".hashes")).string();
    options.autopilot = taps.empty();
    // Past the first runs' redirect to the tutorial, so that the run is one run.
    engine::settings::open(data);
    engine::settings::setInt("tutorial", 3);
    engine::settings::close();
    Played played;
    {
        Runner runner(options);
        runner.useBackend(std::make_unique<SlowDrawing>(drawSeconds, taps));
        EXPECT_TRUE(runner.begin());
        while (runner.framesRun() < kWorldFrames) EXPECT_TRUE(runner.frame());
        played.drawn = runner.framesDrawn();
        EXPECT_EQ(runner.framesRun(), kWorldFrames);
    }
    played.hashes = slurp(options.stateHashes);
    if (fs::exists(data / "runs"))
        for (const auto& e : fs::directory_iterator(data / "runs")) played.recording = e.path();
    return played;
}

TEST(DrawingRate, TheSameTapsGiveTheSameStatesAtAnyDrawingRateInRealTime) {
    engine::log::setEchoToStandardError(false);
    const fs::path dir = fs::temp_directory_path() / ("zintaro-drawing-rate-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A player's taps: the autopilot's, played back at their moments.
    const Played autopilot = play(dir, "autopilot", 1.0 / 60.0, {});
    const zintaro::ParsedRun played = zintaro::run_store::load(autopilot.recording);
    ASSERT_TRUE(played.run) << played.error;
    ASSERT_GT(played.run->inputs.size(), 10u);
    const std::vector<TimedTap> taps = tapsOf(*played.run);
    const Played at60 = play(dir, "60", 1.0 / 60.0, taps);
    ASSERT_FALSE(at60.hashes.empty());
    EXPECT_EQ(at60.drawn, kWorldFrames);
    Played at20;
    for (const int rate : {30, 20}) {
        SCOPED_TRACE(rate);
        const Played p = play(dir, std::to_string(rate), 1.0 / rate, taps);
        // Slow motion would show as fewer world frames than the real time drawn.
        EXPECT_NEAR(static_cast<double>(p.drawn), static_cast<double>(kWorldFrames) * rate / 60.0, 1.0);
        EXPECT_TRUE(p.hashes == at60.hashes) << "the states part at drawing rate " << rate;
        if (rate == 20) at20 = p;
    }
    // The run recorded while drawing 20 times a second: the taps' run, played back headless.
    ASSERT_FALSE(at20.recording.empty());
    const zintaro::ParsedRun slow = zintaro::run_store::load(at20.recording);
    ASSERT_TRUE(slow.run) << slow.error;
    EXPECT_EQ(slow.run->inputs.size(), played.run->inputs.size());
    EXPECT_GE(slow.run->metres, 20);
    Options replay;
    replay.headless = true;
    replay.replay = at20.recording.string();
    EXPECT_EQ(Runner(replay).run(), kExitOk);
    fs::remove_all(dir);
}

}  // namespace
