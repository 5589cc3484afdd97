// Plays seeded headless runs of "gameplay" with the autopilot, recorded as every run is, and prints the
// frame cost and heap allocations per pace level, the mean metres, the check hash cost and a replay check as JSON.
#include <errno.h>
#include <execinfo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/run_tape.h"
#include "platform/engine.h"
#include "platform/physics/physics_memory.h"
#include "play/personaje.h"
#include "replay/autopilot.h"
#include "replay/run_modes.h"
#include "replay/run_store.h"
#include "replay/state_hash.h"
#include "run/controlador_juego.h"
#include "scenes/scene_list.h"

// Every heap allocation of the program passes here: the C library's allocator is taken over by name, so
// that C++ allocations (operator new calls malloc), Bullet's and the C libraries' are all counted. With
// --where, the call stack of the first allocation in each measured frame is written to standard error.
extern "C" {
// glibc's own entry points behind the public names. The replacements below must call these, since
// calling malloc from malloc would recurse without end. Blocks still come from glibc's heap, so
// free needs no replacement.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
// A running total that is never reset; the code below takes its value before and after a stretch
// and uses the difference.
std::size_t allocations = 0;
bool showWhere = false;
bool inMeasuredFrame = false;
bool shownThisFrame = false;
// Set while a stack is being written, so that an allocation made by the tracing itself is counted
// but does not start another trace.
bool showing = false;

// Counts every call, then traces only with --where, inside a measured frame, and only for the
// first allocation of that frame. It runs inside malloc, so whatever is added here must not depend
// on allocating.
void counted(std::size_t size) {
    ++allocations;
    if (!showWhere || !inMeasuredFrame || shownThisFrame || showing) return;
    showing = true;
    shownThisFrame = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    char line[64];
    // The longest text, with a 20-digit size, is 42 characters, so it fits in line and n can serve
    // as the length to write.
    const int n = std::snprintf(line, sizeof line, "allocation of %zu bytes:\n", size);
    // Written straight to the descriptor: this does not allocate.
    if (write(STDERR_FILENO, line, static_cast<std::size_t>(n)) >= 0)
        backtrace_symbols_fd(frames + 2, depth - 2, STDERR_FILENO);
    showing = false;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    counted(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    // The product only feeds the traced size; __libc_calloc gets both factors and does its own
    // overflow check.
    counted(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // Each call counts as one allocation of the new size, even when the block is resized where it
    // stands.
    counted(size);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    counted(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    counted(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    counted(size);
    void* p = __libc_memalign(alignment, size);
    // posix_memalign reports failure by its return value, so *out is left untouched here.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
// Run r uses seed r + 1, so the 20 runs have seeds 1 to 20 on each start of the bench.
constexpr int kRuns = 20;
// A run that has not fallen after this much run time is ended by the bench (about two minutes at the top).
constexpr long kRunFramesCap = 170L * 60L;

// Looked up in the current scene on each call and null when it has none. Callers fetch it again
// after a frame, because a frame can replace the scene and its objects.
zintaro::ControladorJuego* controller() {
    engine::GameObject* o = engine::scene::find("ControladorJuegoo");
    return o ? o->get<zintaro::ControladorJuego>() : nullptr;
}

// True only while there is play to measure: not paused, the run not over, both characters alive
// and time moving. Both character pointers are followed unchecked, so they must be set whenever
// pause is false and unaVez true.
bool runUnderWay(const zintaro::ControladorJuego& j) {
    return !j.pause && j.unaVez && j.personajeD->vivo && j.personajeI->vivo && engine::time::timeScale() > 0.0f;
}

// The figures of one pace level. micros gets one entry per measured frame, so its size is also the
// frame count that the allocation average is divided by.
struct LevelFigures {
    std::vector<double> micros;
    std::size_t allocations = 0;
    std::size_t worstFrameAllocations = 0;
    // The frames in which no check hash of the recording was taken.
    std::size_t plainFrames = 0;
    std::size_t plainAllocations = 0;
    std::size_t worstPlainFrameAllocations = 0;
};

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

// Takes its own copy because it sorts. For 200 values the index is 200 * 99 / 100 = 198, the
// second largest; for fewer than 100 it is the largest.
double percentile99(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

}  // namespace

int main(int argc, char** argv) {
    showWhere = argc > 1 && std::strcmp(argv[1], "--where") == 0;
    if (showWhere) {
        void* warm[1];
        backtrace(warm, 1);  // loads what backtrace needs before any frame is watched
    }
    engine::log::setEchoToStandardError(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real folder from
    // here on.
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path dataDir = pattern;
    engine::device::setDataDirectory(dataDir);
    engine::settings::open(dataDir);
    engine::settings::setInt("tutorial", 3);  // no beginner's redirect: every run ends on the pitch
    engine::input::setScreenSize(1280, 720);
    zintaro::runModes().autopilot = true;

    // Keyed by the exact float value of nivel and kept in order, so the levels are printed from
    // lowest to highest.
    std::map<float, LevelFigures> levels;
    int runsFallen = 0;
    long totalMetres = 0;
    long frames = 0;
    std::vector<double> hashMicros;
    std::size_t hashAllocations = 0;
    double playSeconds = 0.0;
    {
        // The recording world and its tape live only in this block, so both are gone before the
        // replay builds its own.
        engine::World world;
        zintaro::registerScenes(world);
        zintaro::app::RunTape tape;
        tape.record(world);
        const auto start = Clock::now();
        for (int run = 0; run < kRuns; ++run) {
            // The seed has to be in place before the scene is loaded, and the replay below follows
            // the same order.
            engine::random::overrideClockSeed(static_cast<std::uint32_t>(run + 1));
            if (run == 0) {
                world.loadSceneNow("gameplay");
            } else {
                world.loadScene("gameplay");
                tape.beforeFrame(world);
                world.runFrame(kFrame);  // the frame at whose end the next run scene is built
                tape.afterFrame(world);
            }
            if (zintaro::Autopilot* pilot = world.findComponent<zintaro::Autopilot>()) pilot->framesBeforePlayAgain = 0;
            long runFrames = 0;
            // Only measured frames count towards the cap; frames before play begins or while it is
            // halted do not.
            while (runFrames < kRunFramesCap) {
                zintaro::ControladorJuego* j = controller();
                const bool measuring = j && runUnderWay(*j);
                // Read before the frame, so a frame in which the pace rises is booked under the
                // level it began with.
                const float level = j ? j->nivel : 0.0f;
                tape.beforeFrame(world);
                // Compared again after the frame to tell whether the recording took a check hash
                // in it; only frames without one go into the plain figures.
                const std::int64_t checksBefore = tape.checksSoFar();
                const std::size_t before = allocations;
                inMeasuredFrame = measuring;
                shownThisFrame = false;
                // The time covers runFrame alone, while the allocation count also takes in
                // tape.afterFrame, where the recording does its work for the frame.
                const auto t0 = Clock::now();
                world.runFrame(kFrame);
                const auto t1 = Clock::now();
                tape.afterFrame(world);
                inMeasuredFrame = false;
                // Taken before the bench's own lists grow.
                const std::size_t made = allocations - before;
                ++frames;
                j = controller();
                if (!j) break;
                // Play must be under way both before and after, so the frame that starts a run and
                // the one in which the pair falls are left out of the figures.
                if (measuring && runUnderWay(*j)) {
                    ++runFrames;
                    LevelFigures& f = levels[level];
                    f.allocations += made;
                    f.worstFrameAllocations = std::max(f.worstFrameAllocations, made);
                    f.micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                    if (tape.checksSoFar() == checksBefore) {
                        ++f.plainFrames;
                        f.plainAllocations += made;
                        f.worstPlainFrameAllocations = std::max(f.worstPlainFrameAllocations, made);
                    }
                    // Now and then, the price of one check hash of the run's state on its own.
                    if (runFrames % 600 == 0) {
                        const std::size_t a = allocations;
                        const auto h0 = Clock::now();
                        const std::uint64_t h = zintaro::runStateHash(world);
                        hashMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - h0).count());
                        hashAllocations += allocations - a;
                        // Makes use of h; a hash of 0 would only put a blank in front of the JSON,
                        // which parsers skip.
                        if (h == 0) std::printf(" ");
                    }
                }
                if (!j->unaVez) {
                    ++runsFallen;
                    break;
                }
            }
            // Runs ended by the cap add their metres too, so the mean is over all runs and not
            // only the fallen ones.
            if (zintaro::ControladorJuego* j = controller()) totalMetres += j->puntos;
        }
        // Includes scene loads, recording and the separate hashes, so the frames per second
        // printed from it are lower than the frame times alone would give.
        playSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Takes the last run through the same scene change that ended the others before the tape
        // is finished.
        world.loadScene("gameplay");
        tape.beforeFrame(world);
        world.runFrame(kFrame);
        tape.finish();
    }

    // The replay check: the first run, read back from its file, plays out with every check hash equal.
    std::string replayVerdict = "no recorded run";
    double replayFramesPerSecond = 0.0;
    std::size_t replayChecks = 0;
    const std::vector<zintaro::run_store::StoredRun> stored = zintaro::run_store::list();
    if (!stored.empty()) {
        // Changed before the replay world exists, so that the taps come from the tape and not from
        // the autopilot, and the replay is not stored as another run.
        zintaro::runModes().recording = false;
        zintaro::runModes().autopilotDrives = false;
        zintaro::app::RunTape replay;
        std::string error;
        if (!replay.loadReplay(stored.back().file.string(), error)) {
            replayVerdict = "refused: " + error;
        } else {
            engine::World world;
            zintaro::registerScenes(world);
            engine::random::overrideClockSeed(replay.replayed().seed);
            // The tape is prepared after the seed is set and before the scene is loaded, so the
            // first frame already runs under the replay.
            replay.prepareReplay(world);
            world.loadSceneNow("gameplay");
            long replayFrames = 0;
            const auto start = Clock::now();
            // The frame limit keeps a replay that neither ends nor fails from running forever; it
            // is then reported as "unfinished".
            while (!replay.replayDone() && !replay.failed() && replayFrames < 1'000'000) {
                // Drops queued input other than the replay's own finger, so a stray touch cannot
                // make the run differ from its recording.
                engine::input::loop::discardQueuedExcept(zintaro::app::RunTape::kReplayFinger);
                replay.beforeFrame(world);
                world.runFrame(kFrame);
                replay.afterFrame(world);
                ++replayFrames;
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            replayFramesPerSecond = seconds > 0 ? static_cast<double>(replayFrames) / seconds : 0.0;
            replayChecks = replay.replayed().checks.size();
            replayVerdict = replay.replayDone() ? "equal" : (replay.failed() ? replay.failure() : "unfinished");
        }
    }
    const engine::physics_memory::Figures physicsMemory = engine::physics_memory::figures();
    engine::settings::close();
    // Only now may the folder go: the replay above reads its run from it.
    std::filesystem::remove_all(dataDir);

    std::string levelText;
    for (const auto& [level, f] : levels) {
        char line[480];
        // A level whose frames all took a check hash has no plain frames, so its average is
        // printed as 0 instead of dividing by zero.
        std::snprintf(
            line, sizeof line,
            "%s{\"level\":%.2f,\"frames\":%zu,\"frame_mean_us\":%.2f,\"frame_p99_us\":%.2f,"
            "\"allocations_per_frame\":%.4f,\"worst_frame_allocations\":%zu,"
            "\"allocations_per_frame_without_check\":%.4f,\"worst_frame_allocations_without_check\":%zu}",
            levelText.empty() ? "" : ",", static_cast<double>(level), f.micros.size(), mean(f.micros),
            percentile99(f.micros),
            f.micros.empty() ? 0.0 : static_cast<double>(f.allocations) / static_cast<double>(f.micros.size()),
            f.worstFrameAllocations,
            f.plainFrames ? static_cast<double>(f.plainAllocations) / static_cast<double>(f.plainFrames) : 0.0,
            f.worstPlainFrameAllocations);
        levelText += line;
    }
    std::printf(
        "{\"bench\":\"run\",\"player\":\"autopilot\",\"runs\":%d,\"fell\":%d,\"mean_metres\":%.1f,\"frames\":%ld,"
        "\"simulated_frames_per_second\":%.0f,\"levels\":[%s],\"check_hash_us\":%.1f,\"check_hash_allocations\":%.0f,"
        "\"replay_check\":\"%s\",\"replay_checks\":%zu,\"replay_frames_per_second\":%.0f,"
        "\"physics_memory_carved_kb\":%.0f,\"physics_memory_system_allocations\":%zu}\n",
        kRuns, runsFallen, static_cast<double>(totalMetres) / kRuns, frames,
        playSeconds > 0 ? static_cast<double>(frames) / playSeconds : 0.0, levelText.c_str(), mean(hashMicros),
        hashMicros.empty() ? 0.0 : static_cast<double>(hashAllocations) / static_cast<double>(hashMicros.size()),
        replayVerdict.c_str(), replayChecks, replayFramesPerSecond,
        static_cast<double>(physicsMemory.bytesCarved) / 1024.0, physicsMemory.systemAllocations);
    // The exit code rests on the replay alone: no recorded run, a refused file, a differing hash
    // or an unfinished replay all give 1, while slow frames or many allocations do not.
    return replayVerdict == "equal" ? 0 : 1;
}
