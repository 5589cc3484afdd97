// Recorded runs played again per second on 1, 2, 4 and 8 threads: each world owns its state, so the
// replays of submitted runs scale with the cores. The autopilot records eight two-minute runs first.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runner.h"
#include "platform/engine.h"
#include "replay/run_verification.h"
#include "scenes/run_replay_setup.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRecordedRuns = 8;
// Each of the 8 recordings is replayed 6 times, and 48 divides evenly by 1, 2, 4 and 8 threads.
constexpr int kReplaysPerThreadCount = 48;

// The autopilot's run of this seed for this many frames, as its file's bytes.
std::string recordRun(const fs::path& data, std::uint32_t seed, long long frames) {
    // All seeds use the same directory. Without clearing it, the loop below could return the file
    // of an earlier seed.
    fs::remove_all(data);
    zintaro::app::Options options;
    options.headless = true;
    options.scene = "gameplay";
    options.seed = seed;
    options.autopilot = true;
    options.dataDir = data.string();
    {
        // The block destroys the runner before the directory is read.
        zintaro::app::Runner runner(options);
        if (!runner.begin()) return {};
        engine::settings::setInt("tutorial", 3);
        for (long long i = 0; i < frames; ++i) runner.frame();
    }
    std::error_code ec;
    // With the error code a missing directory gives an empty loop instead of an exception; the
    // empty result then makes main stop with a message.
    for (const auto& e : fs::directory_iterator(data / "runs", ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    return {};
}

struct Figures {
    double seconds = 0.0;
    double cpuSeconds = 0.0;  // of the replaying threads, all together
    long long frames = 0;
    int verified = 0;
};

// Counts the calling thread alone, so both readings of a difference must be taken on the thread
// being measured.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Replays the fixed number of runs on this many threads. The threads draw indices from a shared
// counter, so a quick one takes more runs and none waits for a fixed share.
Figures replayOn(int threads, const std::vector<std::string>& runs) {
    std::atomic<int> next{0};
    std::atomic<long long> frames{0};
    std::atomic<int> verified{0};
    // Whole nanoseconds, so that the threads can add their shares with an integer atomic.
    std::atomic<long long> cpuNanoseconds{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            const double cpuStart = threadCpuSeconds();
            for (int i; (i = next++) < kReplaysPerThreadCount;) {
                const zintaro::VerificationResult r = zintaro::verifyRunFile(
                    runs[static_cast<std::size_t>(i) % runs.size()], ZINTARO_VERSION, zintaro::runReplaySetup());
                frames += r.framesReplayed;
                if (r.verdict == zintaro::Verdict::Verified) ++verified;
            }
            cpuNanoseconds += static_cast<long long>((threadCpuSeconds() - cpuStart) * 1e9);
        });
    // The totals are complete only after every thread has been joined.
    for (std::thread& t : pool) t.join();
    Figures f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.frames = frames;
    f.cpuSeconds = static_cast<double>(cpuNanoseconds.load()) * 1e-9;
    f.verified = verified;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 2.0;
    engine::log::setEchoToStandardError(false);
    const fs::path data = fs::temp_directory_path() / ("zintaro-threads-bench-" + std::to_string(getpid()));
    std::vector<std::string> runs;
    for (int seed = 1; seed <= kRecordedRuns; ++seed) {
        // 3600 frames make a minute at 60 per second, so the default of 2.0 gives 7200 frames.
        runs.push_back(recordRun(data, static_cast<std::uint32_t>(seed), static_cast<long long>(minutes * 3600.0)));
        if (runs.back().empty()) {
            std::fprintf(stderr, "threads bench: the autopilot's run of seed %d was not recorded\n", seed);
            return 1;
        }
    }
    // The recordings are held in memory by now, so the replays need no files.
    fs::remove_all(data);
    std::printf("{\"runs\":%d,\"minutes_each\":%.1f,\"cores\":%u,\"threads\":[", kReplaysPerThreadCount, minutes,
                std::thread::hardware_concurrency());
    double alone = 0.0;
    for (int threads : {1, 2, 4, 8}) {
        const Figures f = replayOn(threads, runs);
        const double perSecond = kReplaysPerThreadCount / f.seconds;
        // The first pass sets the base for the speedup, so 1 must stay first in the list: 10
        // runs/s alone and 36 on four threads print 3.60.
        if (threads == 1) alone = perSecond;
        std::printf(
            "%s{\"threads\":%d,\"runs_per_second\":%.2f,\"frames_per_second\":%.0f,\"speedup\":%.2f,"
            "\"cpu_ms_per_run\":%.1f,\"verified\":%d}",
            threads == 1 ? "" : ",", threads, perSecond, static_cast<double>(f.frames) / f.seconds,
            alone > 0.0 ? perSecond / alone : 0.0, 1000.0 * f.cpuSeconds / kReplaysPerThreadCount, f.verified);
        // Shows each thread count's result as soon as it is measured, even when the output goes to
        // a pipe.
        std::fflush(stdout);
    }
    std::printf("]}\n");
    return 0;
}
