// Worlds own their state: recorded runs played again on eight threads at once go through exactly the
// states each goes through when it is played alone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/recorded_runs.h"
#include "replay/resimulation.h"
#include "replay/run_verification.h"
#include "replay/state_hash.h"
#include "scenes/run_replay_setup.h"

namespace {

using zintaro::RunRecord;

// Replays recorded runs through separate Resimulation objects, first one after another and then on
// eight threads, and compares the state hash after every step, the frame count and the drift flag.
// The results taken alone are the reference, so they are checked for drift and emptiness before
// any thread starts. The threads only read the shared inputs, and each writes one element of a
// result vector sized beforehand, so no lock is needed as long as results are read after the
// joins. The last test shares work the same way, but passes whole run files to verifyRunFile.
struct Replayed {
    std::vector<std::uint64_t> hashes;  // after every fixed step
    bool drifted = false;
    std::int64_t frames = 0;
};

Replayed replayStepByStep(const RunRecord& run) {
    Replayed out;
    zintaro::Resimulation replay;
    replay.setStepObserver([&](engine::World& world) { out.hashes.push_back(zintaro::runStateHash(world)); });
    // A run that cannot begin comes back as drifted with no hashes, so the callers' drift checks
    // catch it instead of two empty lists comparing equal.
    if (!replay.begin(run, zintaro::runReplaySetup())) {
        out.drifted = true;
        return out;
    }
    replay.runTo(run.endFrame + 1);
    out.drifted = replay.drifted();
    out.frames = replay.framesDone();
    return out;
}

class WorldsOnThreadsTest : public zintaro::testing::RecordedRunsTest {};

TEST_F(WorldsOnThreadsTest, EightRunsReplayedAtOnceGoThroughTheStatesEachGoesThroughAlone) {
    // Different seeds and lengths: six runs left by the autopilot at their own moments, two falls.
    std::vector<RunRecord> runs;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        zintaro::ParsedRun parsed =
            zintaro::unpack(autopilotRun(seed, 240 + 90 * static_cast<int>(seed)), ZINTARO_VERSION);
        ASSERT_TRUE(parsed.run) << parsed.error;
        runs.push_back(*parsed.run);
    }
    for (std::uint32_t seed = 7; seed <= 8; ++seed) {
        zintaro::ParsedRun parsed = zintaro::unpack(fallingRun(seed), ZINTARO_VERSION);
        ASSERT_TRUE(parsed.run) << parsed.error;
        ASSERT_TRUE(parsed.run->fell);
        runs.push_back(*parsed.run);
    }

    std::vector<Replayed> alone;
    for (const RunRecord& run : runs) {
        alone.push_back(replayStepByStep(run));
        // The fatal asserts come before the threads: one that returned while a thread was still
        // joinable would end the whole process.
        ASSERT_FALSE(alone.back().drifted);
        ASSERT_FALSE(alone.back().hashes.empty());
    }

    std::vector<Replayed> together(runs.size());
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The index is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, i] {
            // Every thread starts its world at the same moment, so that they overlap for real.
            ++ready;
            while (ready.load() < static_cast<int>(runs.size())) std::this_thread::yield();
            together[i] = replayStepByStep(runs[i]);
        });
    }
    for (std::thread& t : threads) t.join();

    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_FALSE(together[i].drifted) << "run " << i;
        EXPECT_EQ(together[i].frames, alone[i].frames) << "run " << i;
        // Comparing whole vectors also compares their lengths, and a state that differs for one
        // step fails even if the final states agree.
        EXPECT_EQ(together[i].hashes, alone[i].hashes) << "run " << i << " (seed " << runs[i].seed << ")";
    }
}

TEST_F(WorldsOnThreadsTest, SubmittedRunsAreVerifiedOnManyThreadsAtOnce) {
    std::vector<std::string> files;
    for (std::uint32_t seed = 11; seed <= 14; ++seed) files.push_back(fallingRun(seed));
    std::vector<zintaro::VerificationResult> results(files.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < files.size(); ++i)
        threads.emplace_back(
            [&, i] { results[i] = zintaro::verifyRunFile(files[i], ZINTARO_VERSION, zintaro::runReplaySetup()); });
    for (std::thread& t : threads) t.join();
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(results[i].verdict, zintaro::Verdict::Verified) << results[i].reason;
        EXPECT_EQ(results[i].metres, results[i].run.metres);
    }
}

}  // namespace
