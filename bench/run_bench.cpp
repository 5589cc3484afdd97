// Plays seeded headless runs of "gameplay" with the autopilot, recorded as every run is, and prints the
// frame cost and heap allocations per pace level, the mean metres, the check hash cost and a replay check as JSON.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <map>
#include <string>
#include <vector>

#include "app/run_tape.h"
#include "app/state_hash.h"
#include "platform/engine.h"
#include "play/autopilot.h"
#include "play/personaje.h"
#include "replay/run_modes.h"
#include "replay/run_store.h"
#include "run/controlador_juego.h"
#include "scenes/scene_list.h"

// Every heap allocation of the program passes here, so a frame's allocations can be counted.
namespace {
std::size_t allocations = 0;

void* allocate(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    const std::size_t a = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kRuns = 20;
// A run that has not fallen after this much run time is ended by the bench (about two minutes at the top).
constexpr long kRunFramesCap = 170L * 60L;

zintaro::ControladorJuego* controller() {
    engine::GameObject* o = engine::scene::find("ControladorJuegoo");
    return o ? o->get<zintaro::ControladorJuego>() : nullptr;
}

bool runUnderWay(const zintaro::ControladorJuego& j) {
    return !j.pause && j.unaVez && j.personajeD->vivo && j.personajeI->vivo && engine::time::timeScale() > 0.0f;
}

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

double percentile99(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

}  // namespace

int main() {
    engine::log::setEchoToStandardError(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path dataDir = pattern;
    engine::device::setDataDirectory(dataDir);
    engine::settings::open(dataDir);
    engine::settings::setInt("tutorial", 3);  // no beginner's redirect: every run ends on the pitch
    engine::input::setScreenSize(1280, 720);
    zintaro::runModes().autopilot = true;

    std::map<float, LevelFigures> levels;
    int runsFallen = 0;
    long totalMetres = 0;
    long frames = 0;
    std::vector<double> hashMicros;
    std::size_t hashAllocations = 0;
    double playSeconds = 0.0;
    {
        engine::World world;
        zintaro::registerScenes(world);
        zintaro::app::RunTape tape;
        tape.record(world);
        const auto start = Clock::now();
        for (int run = 0; run < kRuns; ++run) {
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
            while (runFrames < kRunFramesCap) {
                zintaro::ControladorJuego* j = controller();
                const bool measuring = j && runUnderWay(*j);
                const float level = j ? j->nivel : 0.0f;
                tape.beforeFrame(world);
                const std::int64_t checksBefore = tape.checksSoFar();
                const std::size_t before = allocations;
                const auto t0 = Clock::now();
                world.runFrame(kFrame);
                const auto t1 = Clock::now();
                tape.afterFrame(world);
                ++frames;
                j = controller();
                if (!j) break;
                if (measuring && runUnderWay(*j)) {
                    ++runFrames;
                    LevelFigures& f = levels[level];
                    const std::size_t made = allocations - before;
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
                        const std::uint64_t h = zintaro::app::runStateHash(world);
                        hashMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - h0).count());
                        hashAllocations += allocations - a;
                        if (h == 0) std::printf(" ");
                    }
                }
                if (!j->unaVez) {
                    ++runsFallen;
                    break;
                }
            }
            if (zintaro::ControladorJuego* j = controller()) totalMetres += j->puntos;
        }
        playSeconds = std::chrono::duration<double>(Clock::now() - start).count();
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
            replay.prepareReplay(world);
            world.loadSceneNow("gameplay");
            long replayFrames = 0;
            const auto start = Clock::now();
            while (!replay.replayDone() && !replay.failed() && replayFrames < 1'000'000) {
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
    engine::settings::close();
    std::filesystem::remove_all(dataDir);

    std::string levelText;
    for (const auto& [level, f] : levels) {
        char line[480];
        std::snprintf(line, sizeof line,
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
        "\"replay_check\":\"%s\",\"replay_checks\":%zu,\"replay_frames_per_second\":%.0f}\n",
        kRuns, runsFallen, static_cast<double>(totalMetres) / kRuns, frames,
        playSeconds > 0 ? static_cast<double>(frames) / playSeconds : 0.0, levelText.c_str(), mean(hashMicros),
        hashMicros.empty() ? 0.0 : static_cast<double>(hashAllocations) / static_cast<double>(hashMicros.size()),
        replayVerdict.c_str(), replayChecks, replayFramesPerSecond);
    return replayVerdict == "equal" ? 0 : 1;
}
