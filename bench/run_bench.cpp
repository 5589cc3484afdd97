// Plays many headless runs of "gameplay" with random taps and prints frame cost and heap allocations as JSON.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "play/controlador_enem.h"
#include "play/personaje.h"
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
constexpr int kRuns = 200;
constexpr long kMaxFrames = 2'000'000;

zintaro::ControladorJuego* controller() {
    engine::GameObject* o = engine::scene::find("ControladorJuegoo");
    return o ? o->get<zintaro::ControladorJuego>() : nullptr;
}

// A player who mostly dodges: taps toward a formation that keeps clear of obstacles about to arrive, and
// now and then taps at random. Returns 0 for no tap, -1 for a left tap, +1 for a right tap.
int chooseTap(const zintaro::ControladorJuego& j, std::mt19937& rng) {
    const int left = j.personajeI->carrilActual;
    const int right = j.personajeD->carrilActual;
    bool threatened[3] = {false, false, false};
    for (const auto& ref : j.controlEnem->EnemigosInactivos) {
        const engine::GameObject* o = ref.get();
        if (!o || !o->activeSelf()) continue;
        const float z = o->position().z;
        if (z < -1.5f || z > 10.0f) continue;  // from half a second away until it is past the runners
        const float x = o->position().x;
        threatened[x < -0.75f ? 0 : (x > 0.75f ? 2 : 1)] = true;
    }
    if (threatened[left] || threatened[right]) {
        // The formations one tap away: a left tap keeps the left runner in lane 0, a right tap the right one in 2.
        const int leftTap[2] = {0, left == 0 && right == 2 ? 1 : (left == 1 ? 2 : right)};
        const int rightTap[2] = {left == 0 && right == 2 ? 1 : (right == 1 ? 0 : left), 2};
        if (!threatened[leftTap[0]] && !threatened[leftTap[1]]) return -1;
        if (!threatened[rightTap[0]] && !threatened[rightTap[1]]) return 1;
    }
    return std::uniform_int_distribution<int>(0, 199)(rng) == 0 ? (rng() % 2 ? 1 : -1) : 0;
}

bool runUnderWay(const zintaro::ControladorJuego& j) {
    return !j.pause && j.unaVez && j.personajeD->vivo && j.personajeI->vivo && engine::time::timeScale() > 0.0f;
}

}  // namespace

int main() {
    engine::log::setEchoToStandardError(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path dataDir = pattern;
    engine::settings::open(dataDir);
    engine::settings::setInt("tutorial", 3);  // no beginner's redirect: every run ends on the pitch
    engine::random::overrideClockSeed(1u);

    std::vector<double> runningMicros;
    runningMicros.reserve(1'000'000);
    std::size_t runningAllocations = 0;
    std::size_t worstFrameAllocations = 0;
    long frames = 0;
    int runsFinished = 0;
    int continues = 0;
    long totalMetres = 0;
    double totalSeconds = 0.0;
    {
        engine::World world;
        engine::input::setScreenSize(1280, 720);
        zintaro::registerScenes(world);
        world.loadSceneNow("gameplay");
        std::mt19937 taps(7);
        long lastTap = -10;
        long endedAt = -1;

        const auto start = Clock::now();
        while (runsFinished < kRuns && frames < kMaxFrames) {
            zintaro::ControladorJuego* j = controller();
            const bool measuring = j && runUnderWay(*j);
            if (j && j->pause && frames % 30 == 0) engine::input::queueTap(0, engine::Vec2(300.0f, 360.0f));
            // A tap needs a frame to come down and one to be lifted before the next can count.
            if (measuring && frames > lastTap + 1) {
                if (const int tap = chooseTap(*j, taps)) {
                    engine::input::queueTap(0, engine::Vec2(tap > 0 ? 1100.0f : 180.0f, 360.0f));
                    lastTap = frames;
                }
            }

            const std::size_t allocationsBefore = allocations;
            const auto t0 = Clock::now();
            world.runFrame(kFrame);
            const auto t1 = Clock::now();
            ++frames;
            // Frames in which the run ended are the run end's (stored settings, the offer), not the run's.
            j = controller();
            if (measuring && j && runUnderWay(*j)) {
                const std::size_t made = allocations - allocationsBefore;
                runningAllocations += made;
                worstFrameAllocations = std::max(worstFrameAllocations, made);
                runningMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            }

            j = controller();
            if (!j || j->unaVez) continue;
            // The run has ended: continue once in a while, else wait for the game-over screen and play again.
            if (endedAt < 0) {
                endedAt = frames;
                ++runsFinished;
                totalMetres += j->puntos;
                if (runsFinished % 4 == 0 && j->botonRetry->object().activeSelf()) {
                    ++continues;
                    j->continuar();
                    j->VideoVisto();
                    endedAt = -1;
                }
            } else if (!j->empiezaCuentaAtras && j->play->object().activeInHierarchy()) {
                j->juega();
                endedAt = -1;
            }
        }
        totalSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    engine::settings::close();
    std::filesystem::remove_all(dataDir);

    std::vector<double> sorted = runningMicros;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0.0;
    for (double v : sorted) mean += v;
    mean = sorted.empty() ? 0.0 : mean / static_cast<double>(sorted.size());
    const double p99 = sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    std::printf(
        "{\"bench\":\"run\",\"runs\":%d,\"continues\":%d,\"mean_metres\":%.1f,\"frames\":%ld,\"running_frames\":%zu,"
        "\"simulated_frames_per_second\":%.0f,\"running_frame_mean_us\":%.2f,\"running_frame_p99_us\":%.2f,"
        "\"allocations_per_running_frame\":%.4f,\"worst_running_frame_allocations\":%zu}\n",
        runsFinished, continues, runsFinished ? static_cast<double>(totalMetres) / runsFinished : 0.0, frames,
        sorted.size(), totalSeconds > 0 ? static_cast<double>(frames) / totalSeconds : 0.0, mean, p99,
        sorted.empty() ? 0.0 : static_cast<double>(runningAllocations) / static_cast<double>(sorted.size()),
        worstFrameAllocations);
    return 0;
}
