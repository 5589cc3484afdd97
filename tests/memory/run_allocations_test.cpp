// A run, recorded as every run is and played by the autopilot, takes no heap memory in any frame once it
// is under way: every allocation of the program (C++, Bullet, the C libraries) is counted here.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "app/run_tape.h"
#include "platform/engine.h"
#include "play/personaje.h"
#include "replay/autopilot.h"
#include "replay/run_modes.h"
#include "run/controlador_juego.h"
#include "scenes/scene_list.h"

// The C library's allocator taken over by name, so that every heap allocation passes the counter.
// (The address and thread sanitizers have their own allocators in the way: there these tests are skipped.)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZINTARO_COUNTS_ALLOCATIONS 0
#else
#define ZINTARO_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::size_t allocations = 0;
}  // namespace

#if ZINTARO_COUNTS_ALLOCATIONS
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    ++allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++allocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    ++allocations;
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    ++allocations;
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif

namespace zintaro::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class RunAllocationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ZINTARO_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is in the way";
        engine::log::setEchoToStandardError(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-alloc-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        engine::device::setDataDirectory(dataDir);
        ASSERT_TRUE(engine::settings::open(dataDir));
        engine::settings::setInt("tutorial", 3);  // straight to the pitch
        engine::input::setScreenSize(1280, 720);
        runModes().autopilot = true;
        engine::random::overrideClockSeed(5u);
        world = std::make_unique<engine::World>();
        registerScenes(*world);
        tape.record(*world);
    }
    void TearDown() override {
        if (!world) return;
        tape.finish();
        world.reset();
        runModes().autopilot = false;
        engine::random::overrideClockSeed(std::nullopt);
        engine::settings::close();
        std::filesystem::remove_all(dataDir);
    }

    static ControladorJuego* juego() {
        engine::GameObject* o = engine::scene::find("ControladorJuegoo");
        return o ? o->get<ControladorJuego>() : nullptr;
    }
    static bool underWay() {
        const ControladorJuego* j = juego();
        return j && !j->pause && j->unaVez && j->personajeD->vivo && j->personajeI->vivo &&
               engine::time::timeScale() > 0.0f;
    }
    // Plays frames as the program does; fails at the first frame of the run under way that allocated.
    // With `keyEvery`, a lane's arrow (left, then right) is pressed every that many frames, as a player
    // on a keyboard does.
    void playExpectingNoAllocation(int frames, const char* which, int keyEvery = 0) {
        int framesUnderWay = 0;
        for (int frame = 0; frame < frames; ++frame) {
            if (keyEvery > 0 && frame % keyEvery == 0)
                engine::input::queueKeyPress(frame / keyEvery % 2 ? engine::input::Key::Right
                                                                  : engine::input::Key::Left);
            const bool wasUnderWay = underWay();
            tape.beforeFrame(*world);
            const std::size_t before = allocations;
            world->runFrame(kFrame);
            tape.afterFrame(*world);
            const std::size_t made = allocations - before;
            if (!wasUnderWay || !underWay()) continue;
            ++framesUnderWay;
            ASSERT_EQ(made, 0u) << which << ": frame " << frame << " of the run, at level " << juego()->nivel
                                << " (build/zintaro-bench --where shows the callers)";
        }
        EXPECT_GT(framesUnderWay, frames / 2) << which << ": the run was not under way for most of its frames";
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
    app::RunTape tape;
};

TEST_F(RunAllocationsTest, ARunToTheTopLevelAndTheNextRunAllocateNothingOnceUnderWay) {
    ASSERT_TRUE(world->loadSceneNow("gameplay"));
    if (Autopilot* pilot = world->findComponent<Autopilot>()) pilot->framesBeforePlayAgain = 0;
    // About a minute: every pace level, obstacles of every kind taken from their pools and back, check
    // hashes every second, taps recorded.
    playExpectingNoAllocation(62 * 60, "the first run");
    ASSERT_NE(juego(), nullptr);
    EXPECT_EQ(juego()->nivel, 5.0f) << "the run should reach the top level";
    // The next run is a fresh scene: its pools and physics are made as it loads, not as it plays.
    world->loadScene("gameplay");
    playExpectingNoAllocation(20 * 60, "the next run");
}

TEST_F(RunAllocationsTest, TheLanesKeysTakeNoMemoryInARun) {
    // As the program has it: the keys' focus on the interface looks at every key first.
    world->setInputHook([this] { engine::ui_focus::frame(*world); });
    ASSERT_TRUE(world->loadSceneNow("gameplay"));
    playExpectingNoAllocation(20 * 60, "a run played by the keys", 7);
}

}  // namespace
}  // namespace zintaro::testing
