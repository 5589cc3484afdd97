// Watching a recorded run from the game-over screen: the run plays again exactly as recorded, under a
// "Replay" label; a tap brings the game-over screen back, and nothing of the player's is written.
#include "replay/watch_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "characters/roster_models.h"
#include "frontend/front_end_fixture.h"
#include "replay/run_modes.h"
#include "replay/run_store.h"

namespace zintaro::testing {
namespace {

namespace fs = std::filesystem;

// Each test makes its own recording: the autopilot plays in this same world, and the resulting
// RunRecord goes to disk as the imported or a stored run. A run of the player's own is then
// brought to its game-over screen and the recording is started from there by a click on
// "verCarrera". Settings and run modes are shared by both halves, which is why they are put back
// between them.
class WatchRunTest : public FrontEndTest {
protected:
    // Used for both recording and watching, so the two lists of digests have the same length and
    // index i means the same frame in each.
    static constexpr int kFramesCompared = 900;

    void SetUp() override {
        FrontEndTest::SetUp();
        engine::device::setDataDirectory(dataDir);
        // record() writes the same 3 and 7 into the RunRecord by hand; change them in both places
        // or the record no longer describes the run that was played.
        engine::settings::setInt("tutorial", 3);
        engine::settings::setInt("record", 7);
    }
    void TearDown() override {
        // A test that stops while a run is being watched can leave the settings in scratch mode;
        // it is ended here before the base fixture tears down.
        if (engine::settings::inScratch()) engine::settings::endScratch();
        runModes() = RunModes();
        FrontEndTest::TearDown();
    }
    // What the player sees of a run: metres, lanes, the ball and every obstacle on the pitch.
    std::string runDigest() const {
        // std::to_string keeps six decimals, so positions are compared to that precision:
        // 0.1234567 becomes "0.123457".
        std::string d = std::to_string(juego().puntos) + "|" + std::to_string(izquierdo().carrilActual) + "|" +
                        std::to_string(derecho().carrilActual) + "|" + std::to_string(pelota().object().position().x);
        // Obstacles are added in the world's own object order, so two digests match only if that
        // order matches as well as the positions.
        for (const auto& o : world->objects())
            if (!o->isDestroyed() && o->activeInHierarchy() && o->tag() == "Enemigo")
                d += "|" + std::to_string(o->position().x) + "," + std::to_string(o->position().z);
        return d;
    }
    static std::string snapshot() {
        std::string s;
        for (const auto& e : engine::settings::all()) s += e.key + "=" + std::to_string(e.intValue) + e.textValue + ";";
        return s;
    }
    std::set<std::string> storedRuns() const {
        std::set<std::string> names;
        std::error_code ec;
        // With no "runs" directory the set is empty, so a before-and-after comparison also works
        // when nothing has been stored yet.
        if (fs::exists(dataDir / "runs", ec))
            for (const auto& e : fs::directory_iterator(dataDir / "runs")) names.insert(e.path().filename().string());
        return names;
    }
    // The autopilot plays a run; its taps, seed and clock are written down as the game records them,
    // with the state hash after each frame.
    RunRecord record(int left, int right, std::vector<std::string>& hashes) {
        engine::settings::setInt("selCharIdLeft", left);
        engine::settings::setInt("selCharIdRight", right);
        runModes().autopilot = true;
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function returning
        // void.
        EXPECT_TRUE(world->loadSceneNow("gameplay"));
        RunRecord r;
        r.gameVersion = ZINTARO_VERSION;
        // Seed and clock are read after the load and before the first frame. The accumulator holds
        // the part of a fixed step already gathered, which decides the frame the next step falls
        // in, so reading it later would give the wrong start.
        r.seed = engine::random::lastSeed();
        const engine::time::ClockState clock = engine::time::clockState();
        r.clock = clock.clock;
        r.accumulator = clock.accumulator;
        r.left = left;
        r.right = right;
        r.record = 7;
        r.tutorial = 3;
        r.autopilot = true;
        for (int f = 0; f < kFramesCompared; ++f) {
            frames();
            // Only the frame in which the touch begins is kept, so a finger held for several
            // frames gives one input. The screen is split at x = 640: a tap at 320 in frame 45 is
            // stored with side -1, one at 960 with side 1.
            if (engine::input::touchCount() > 0 && engine::input::touch(0).phase == engine::input::TouchPhase::Began)
                r.inputs.push_back({f, 0, engine::input::touch(0).position.x < 640.0f ? -1 : 1,
                                    engine::input::touch(0).position.x, engine::input::touch(0).position.y});
            // Appended without clearing, so a caller that passes the same vector twice gets both
            // runs in it.
            hashes.push_back(runDigest());
        }
        r.metres = juego().puntos;
        r.endFrame = kFramesCompared;
        r.endStep = engine::time::fixedStepCount();
        // Autopilot off again, so that the player's own run played next is not steered by it.
        runModes() = RunModes();
        return r;
    }
    // A run of the player's own that has fallen, its game-over screen up.
    void toTheGameOverScreen() {
        engine::settings::setInt("selCharIdLeft", 0);
        engine::settings::setInt("selCharIdRight", 1);
        ASSERT_TRUE(world->loadSceneNow("gameplay"));
        frames();
        tapLeft();
        frames(30);
        derecho().vivo = false;
        frames(2);
        // Bounded at 120 frames, so an end that stays pending fails the check below instead of
        // hanging the test.
        for (int i = 0; i < 120 && juego().finPendiente; ++i) frames();  // the fall is seen first
        juego().NoGracias();
        frames(2);
        ASSERT_TRUE(juego().gameover->object().activeSelf());
    }
    static bool shown(const char* name) {
        const engine::GameObject* o = engine::scene::find(name);
        // False both for an object that does not exist and for one that is hidden.
        return o && o->activeInHierarchy();
    }
};

TEST_F(WatchRunTest, TheWatchedRunPlaysAsRecordedAndATapBringsTheGameOverScreenBack) {
    std::vector<std::string> recorded;
    const RunRecord run = record(3, 0, recorded);
    // A recording with hardly any taps or metres would make the comparison below prove little.
    ASSERT_GT(run.inputs.size(), 3u);
    ASSERT_GT(run.metres, 5);
    ASSERT_TRUE(run_store::writeAtomically(run_store::importedFile(), pack(run)));

    // Today's runs are seeded otherwise: the watched run must bring its own seed.
    engine::random::overrideClockSeed(run.seed + 7u);
    toTheGameOverScreen();
    // Taken once the player's own run is over, so whatever that run stored is already in the
    // baseline and only the watching can change it.
    const int shownMetres = juego().puntos;
    const std::string before = snapshot();
    const std::set<std::string> runsBefore = storedRuns();

    ASSERT_TRUE(click("verCarrera"));
    ASSERT_TRUE(framesUntilScene("gameplay", 2)) << on<engine::Label>("mensajeCompartir").text;
    EXPECT_TRUE(watching());
    EXPECT_TRUE(shown("replayText"));
    EXPECT_EQ(engine::scene::find("botonPausa"), nullptr) << "no pause, whose panel leads home";
    // The recorded pair, not the player's.
    engine::Figure dressed;
    // The recorded left character is 3 and the player's is 0, so the figure's top tells which pair
    // was dressed.
    dressAs(3, dressed);
    EXPECT_EQ(izquierdo().object().getInChildren<engine::Figure>()->top, dressed.top);
    // The scene was built at the end of the frame that asked for it: frame for frame from here on.
    std::vector<std::string> watched;
    // No frame may run between the scene's arrival and this loop, or watched[i] would be compared
    // with the state recorded one frame later.
    for (int f = 0; f < kFramesCompared; ++f) {
        frames();
        watched.push_back(runDigest());
    }
    ASSERT_EQ(watched.size(), recorded.size());
    for (std::size_t i = 0; i < watched.size(); ++i) ASSERT_EQ(watched[i], recorded[i]) << "frame " << i;
    EXPECT_EQ(juego().puntos, run.metres);

    engine::input::queueTap(0, engine::Vec2(640.0f, 360.0f));
    ASSERT_TRUE(framesUntilScene("gameplay", 3));
    EXPECT_FALSE(watching());
    frames(3);
    EXPECT_TRUE(juego().gameover->object().activeSelf()) << "back on the game-over screen";
    EXPECT_EQ(juego().puntos, shownMetres);
    EXPECT_FALSE(shown("replayText"));
    EXPECT_EQ(snapshot(), before) << "stored values untouched";
    EXPECT_EQ(storedRuns(), runsBefore) << "nothing recorded";
    EXPECT_TRUE(runModes().recording);
    EXPECT_FALSE(runModes().autopilot);
}

TEST_F(WatchRunTest, TheImportedRunFirstElseTheBestStoredElseAWord) {
    std::vector<std::string> unused;
    // The left characters 4 and 5 mark which of the two runs is playing; the player's own run uses
    // 0.
    const RunRecord imported = record(4, 2, unused);
    RunRecord best = record(5, 1, unused);
    best.metres = 500;
    best.fell = true;
    const struct {
        const char* what;
        bool withImported, withBest;
        int leftShown;  // -1: nothing plays
    } cases[] = {
        {"both", true, true, 4},
        {"only a stored run", false, true, 5},
        {"none", false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The error code keeps a missing file or directory from throwing; every case starts with
        // neither kind of run on disk.
        std::error_code ec;
        fs::remove_all(dataDir / "runs", ec);
        fs::remove(run_store::importedFile(), ec);
        if (c.withImported) { ASSERT_TRUE(run_store::writeAtomically(run_store::importedFile(), pack(imported))); }
        if (c.withBest) { ASSERT_TRUE(run_store::save(best)); }
        toTheGameOverScreen();
        // The replay loads "gameplay" over "gameplay", so the count of loads, not the scene's
        // name, shows that nothing was started.
        const std::int64_t loads = world->scenesLoaded();
        ASSERT_TRUE(click("verCarrera"));
        frames(2);
        if (c.leftShown < 0) {
            EXPECT_EQ(world->scenesLoaded(), loads);
            EXPECT_FALSE(watching());
            EXPECT_TRUE(shown("mensajeCompartir"));
            continue;
        }
        ASSERT_TRUE(watching());
        engine::Figure dressed;
        dressAs(static_cast<std::size_t>(c.leftShown), dressed);
        EXPECT_EQ(izquierdo().object().getInChildren<engine::Figure>()->top, dressed.top);
        // Escape leaves the replay as a tap does, and it must be left before the next case starts
        // a run of the player's own.
        engine::input::queueKeyPress(engine::input::Key::Escape);
        ASSERT_TRUE(framesUntilScene("gameplay", 3));
        EXPECT_FALSE(watching());
    }
}

TEST_F(WatchRunTest, AFallInTheWatchedRunReportsNothingAndReturnsOnItsOwn) {
    std::vector<std::string> unused;
    ASSERT_TRUE(run_store::writeAtomically(run_store::importedFile(), pack(record(0, 1, unused))));
    toTheGameOverScreen();
    const std::string before = snapshot();
    // Counted after the player's own run has ended, so its report is not mistaken for one from the
    // replay.
    const auto finishedBefore = attribution.count("Finish_Game");
    ASSERT_TRUE(click("verCarrera"));
    ASSERT_TRUE(framesUntilScene("gameplay", 2));
    frames(60);
    // The fall is forced on the replay's runner, whatever the recording holds at that point.
    derecho().vivo = false;
    frames(30);
    EXPECT_TRUE(watching()) << "the fall is shown for a moment";
    EXPECT_FALSE(juego().gameover->object().activeSelf());
    EXPECT_EQ(attribution.count("Finish_Game"), finishedBefore);
    // The wait is turned into frames at 60 a second with 10 to spare: 2 seconds would allow 130
    // frames, on top of the 30 already run.
    ASSERT_TRUE(framesUntilScene("gameplay", static_cast<int>(WatchRun::kAfterFallSeconds * 60.0f) + 10));
    EXPECT_FALSE(watching());
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace zintaro::testing
