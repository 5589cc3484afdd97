// A second world beside the current one: inside it everything is its own (world, clock, input,
// generator, stored writes, data folder, sound, trace) and the first world's comes back untouched.
#include "platform/render/side_world.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/render/effects.h"
#include "platform/storage/settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test keeps a first World alive, builds a SideWorld beside it in an inner block, and runs
// code in the second through `inside`. After each such call it compares the first world's state
// with values taken or set beforehand, then lets the block end and checks what destruction leaves
// behind. The fixture gives every test a fresh temporary data folder with an open settings store
// and a trace captured in memory, so file, store and trace checks see only that test's own work.
class SideWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        std::string pattern = (fs::temp_directory_path() / "zintaro-side-world-XXXXXX").string();
        // mkdtemp replaces the six X's in place and creates the folder, so it needs the string's
        // own writable buffer; `pattern` holds the real path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        device::setDataDirectory(dataDir);
        ASSERT_TRUE(settings::open(dataDir));
        trace::captureToMemory();
    }
    void TearDown() override {
        // The store was opened in this folder, so it is closed before the folder is removed.
        settings::close();
        trace::close();
        fs::remove_all(dataDir);
    }
    fs::path dataDir;
};

// Draws a few numbers from the generator.
std::vector<int> draws(int n) {
    // Drawing moves the generator on, so two calls in a row give different numbers unless the seed
    // is set again between them.
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random::range(0, 1000000));
    return out;
}

TEST_F(SideWorldTest, RunsOnItsOwnAndGivesEverythingOfTheFirstWorldBack) {
    World first;
    input::setScreenSize(800, 600);
    first.runFrame(0.05);
    // Moves the scale off 1, so that a side clock starting at 1 and a first clock coming back at
    // 0.5 can be told apart.
    time::setTimeScale(0.5f);
    first.runFrame(0.1);
    random::setSeed(42);
    const std::vector<int> expected = [] {
        random::setSeed(42);
        return draws(5);
    }();
    // Computing `expected` used up five numbers; seeding again puts the generator back at the
    // start of that same sequence for the comparison after the side world has run.
    random::setSeed(42);
    settings::setInt("kept", 7);
    // No frame of the first world runs until the side world is gone, so this tap has to wait in
    // the queue all that time. Finger 3 here and finger 5 inside show whose tap arrives.
    input::queueTap(3, Vec2(10.0f, 20.0f));
    const time::ClockState clockBefore = time::clockState();
    const std::int64_t framesBefore = time::frameCount();
    // Empties the capture, so the later comparison with an empty string covers only what the side
    // world did.
    trace::takeCaptured();

    {
        SideWorld side;
        EXPECT_EQ(&World::current(), &first) << "building it leaves the first world current";
        side.inside([&] {
            World& w = World::current();
            EXPECT_EQ(&w, &side.world());
            EXPECT_EQ(time::frameCount(), 0) << "a clock of its own, from the start";
            EXPECT_EQ(time::timeScale(), 1.0f);
            EXPECT_EQ(input::screenWidth(), 1280) << "input of its own";
            random::setSeed(9);
            random::value();
            EXPECT_EQ(settings::getInt("kept"), 7) << "it reads the store";
            settings::setInt("kept", 99);
            settings::setInt("new", 1);
            EXPECT_EQ(settings::getInt("kept"), 99) << "and sees its own writes";
            EXPECT_NE(device::dataDirectory(), dataDir) << "its files go elsewhere";
            // The temporary stream closes at the end of the statement, so the file is already
            // written when the first folder is searched for it.
            std::ofstream(device::dataDirectory() / "written.txt") << "side";
            EXPECT_FALSE(trace::enabled());
            log::info("world: a line from the second world");
            w.create("thing");
            input::queueTap(5, Vec2(1.0f, 2.0f));
            // The side world's single frame: it delivers the queued tap and takes its frame count
            // from 0 to 1, which the second call to `inside` checks.
            w.runFrame(1.0 / 60.0);
            EXPECT_EQ(input::touchCount(), 1);
            EXPECT_EQ(input::touch(0).fingerId, 5);
        });
        EXPECT_EQ(first.find("thing"), nullptr) << "its objects are its own";
        EXPECT_EQ(time::frameCount(), framesBefore);
        EXPECT_EQ(time::clockState().clock, clockBefore.clock);
        EXPECT_EQ(time::clockState().accumulator, clockBefore.accumulator);
        EXPECT_EQ(time::timeScale(), 0.5f);
        EXPECT_EQ(input::screenWidth(), 800);
        EXPECT_EQ(draws(5), expected) << "the first world's generator goes on where it was";
        EXPECT_EQ(settings::getInt("kept"), 7);
        EXPECT_FALSE(settings::hasKey("new"));
        EXPECT_FALSE(settings::inScratch());
        EXPECT_EQ(device::dataDirectory(), dataDir);
        EXPECT_FALSE(fs::exists(dataDir / "written.txt"));
        EXPECT_EQ(trace::takeCaptured(), "") << "nothing of it in the trace";

        // A second call finds the second world where it was left.
        side.inside([&] {
            EXPECT_EQ(time::frameCount(), 1);
            EXPECT_NE(World::current().find("thing"), nullptr);
            EXPECT_EQ(settings::getInt("kept"), 99);
        });
        EXPECT_EQ(SideWorld::shown(), nullptr);
        side.setShown(true);
        EXPECT_EQ(SideWorld::shown(), &side);
        int drawn = 0;
        // The counts add up as 1 before, 1 for the drawing and 10 after, giving 12.
        side.setDrawCalls([&] { ++drawn; }, [&] { drawn += 10; });
        side.draw([&](World& w) {
            EXPECT_EQ(&w, &World::current());
            EXPECT_NE(w.find("thing"), nullptr);
            ++drawn;
        });
        EXPECT_EQ(drawn, 12) << "before, the drawing, after";
    }
    // The side world was still set as shown when its block ended, so its destruction is what
    // clears the pointer.
    EXPECT_EQ(SideWorld::shown(), nullptr) << "gone with it";
    EXPECT_EQ(&World::current(), &first);
    first.runFrame(1.0 / 60.0);
    EXPECT_EQ(input::touchCount(), 1) << "the first world's queued tap arrives in its next frame";
    EXPECT_EQ(input::touch(0).fingerId, 3);
    EXPECT_EQ(settings::getInt("kept"), 7);
}

TEST_F(SideWorldTest, KeepsItsStoredWritesApartFromAShowRunsAndTheShowRunsFromIt) {
    World first;
    // Begun before the side world is built, so the first world's scratch writes are pending while
    // the second one runs and must outlast it.
    settings::beginScratch();
    settings::setInt("show", 1);
    {
        SideWorld side;
        side.inside([&] {
            // "show" was set to 1 only in the first world's scratch; a key that is not found reads
            // as 0.
            EXPECT_EQ(settings::getInt("show"), 0) << "the show run's writes are not the second world's";
            settings::setInt("side", 2);
        });
    }
    EXPECT_TRUE(settings::inScratch());
    EXPECT_EQ(settings::getInt("show"), 1);
    EXPECT_EQ(settings::getInt("side"), 0);
    settings::endScratch();
    EXPECT_FALSE(settings::hasKey("show"));
}

// A fall played again in a side world has its own hit-stop and its own bursts, and never buzzes the player.
TEST_F(SideWorldTest, KeepsItsHitStopAndEffectsAndNeverVibrates) {
    World first;
    int buzzes = 0;
    device::setVibrator([&](int) { ++buzzes; });
    const std::int64_t bursts = effects::burstsAsked();
    {
        SideWorld side;
        side.inside([] {
            // No frame runs in either world during this test, so the hold is still exactly 0.5
            // when the side world is entered again.
            time::holdFor(0.5);
            device::vibrate(80);
            effects::burst(Vec3(0.0f), Color(1.0f), Color(1.0f), 10, 1.0f);
            EXPECT_EQ(effects::burstsAsked(), 1);
        });
        EXPECT_EQ(time::heldFor(), 0.0);
        EXPECT_EQ(effects::burstsAsked(), bursts);
        side.inside([] { EXPECT_EQ(time::heldFor(), 0.5) << "the side world's hold waits for it"; });
    }
    EXPECT_EQ(buzzes, 0);
    // The same call as inside, now counted: the zero above came from the side world, not from a
    // vibrator that never answers.
    device::vibrate(80);
    EXPECT_EQ(buzzes, 1) << "the first world's vibrator is back";
    // The installed function refers to the local `buzzes`, so it must be replaced before the test
    // returns.
    device::setVibrator({});
}

}  // namespace
