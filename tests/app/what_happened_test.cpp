// "What happened?" in the program: the fall played again from the run's recording in a world of its
// own, its frames equal to the live run's, the live run waiting and going on afterwards, nothing of
// the player's touched.
#include "replay/what_happened.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "platform/engine.h"
#include "platform/kits/ads_kit.h"
#include "play/personaje.h"
#include "replay/autopilot.h"
#include "replay/current_run.h"
#include "replay/resimulation.h"
#include "run/controlador_juego.h"

namespace fs = std::filesystem;

namespace zintaro::testing {
namespace {

// Where the runners, the ball and the obstacles stand after a frame, in the order the world made them.
struct Placed {
    std::string name;
    engine::Vec3 position{0.0f};
    bool active = false;
    bool operator==(const Placed&) const = default;
};
using Places = std::vector<Placed>;

Places placesIn(const engine::World& world) {
    Places places;
    for (const auto& o : world.objects()) {
        const std::string& n = o->name();
        if (o->isDestroyed()) continue;
        if (n == "personajeIzq" || n == "personajeDer" || n == "Pelota" || n == "Enem1(Clone)" ||
            n == "Cono Prefab(Clone)")
            places.push_back({n, o->position(), o->activeInHierarchy()});
    }
    return places;
}

std::string describe(const Places& places) {
    std::ostringstream out;
    for (const Placed& p : places)
        out << p.name << (p.active ? "" : " (off)") << " at " << p.position.x << ' ' << p.position.y << ' '
            << p.position.z << "; ";
    return out.str();
}

// Every file under the data folder with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(e.path(), folder).string()] = bytes.str();
    }
    return files;
}

class WhatHappenedRun : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEchoToStandardError(false);
        dataDir = fs::temp_directory_path() / ("zintaro-what-happened-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override {
        runner.reset();
        fs::remove_all(dataDir);
    }
    void start(std::uint32_t seed, bool autopilot) {
        app::Options options;
        options.headless = true;
        options.scene = "gameplay";
        options.seed = seed;
        options.autopilot = autopilot;
        options.dataDir = dataDir.string();
        runner = std::make_unique<app::Runner>(options);
        ASSERT_TRUE(runner->begin());
        engine::settings::setInt("tutorial", 3);  // no beginner's redirect to the tutorial after the fall
    }
    engine::World& world() { return const_cast<engine::World&>(*runner->world()); }
    ControladorJuego& juego() { return *world().find("ControladorJuegoo")->get<ControladorJuego>(); }
    WhatHappened& whatHappened() { return *world().findComponent<WhatHappened>(); }

    // One frame of the program; the live run's places are kept by the frame of its run scene.
    void frame() {
        const std::int64_t loads = world().scenesLoaded();
        ASSERT_TRUE(runner->frame());
        if (loads != seenLoads) {
            seenLoads = loads;
            runFrame = 0;
            live.clear();
        }
        if (keepLive) live[runFrame++] = placesIn(world());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void tap(float x) {
        engine::input::queueTap(0, engine::Vec2(x, 360.0f));
        frames(2);
    }
    // Three frames in, a tap that steers the pair into the next obstacle, and the frames to the fall.
    void steerIntoAFall(const char* what = "the run fell") {
        frames(3);
        tap(1100.0f);
        for (int i = 0; i < 3000 && juego().unaVez; ++i) frame();
        ASSERT_FALSE(juego().unaVez) << what;
        for (int i = 0; i < 120 && juego().finPendiente; ++i) frame();  // the fall is seen first
        frames(3);
    }
    // The autopilot runs for some seconds, then lets go; the pair runs into what comes next.
    void runThenFall(int autopilotFrames) {
        frames(3);
        for (int i = 0; i < autopilotFrames && juego().unaVez; ++i) frame();
        if (Autopilot* pilot = world().findComponent<Autopilot>()) pilot->driving = false;
        for (int i = 0; i < 5000 && juego().unaVez; ++i) frame();
        ASSERT_FALSE(juego().unaVez) << "the run fell";
        for (int i = 0; i < 120 && juego().finPendiente; ++i) frame();  // the fall is seen first
        frames(3);
    }
    // Plays the replay to its end, comparing each replayed frame with the live one of the same number.
    // Returns the frames compared.
    int watchReplayComparing() {
        int compared = 0, programFrames = 0;
        while (whatHappened().reproduciendo && programFrames < 2000) {
            ++programFrames;
            keepLive = false;  // the live run stands still meanwhile
            frame();
            keepLive = true;
            Resimulation* replay = whatHappened().repeticion();
            if (!replay) continue;  // still getting ready
            const std::int64_t shownFrame = replay->framesDone() - 1;
            Places replayed;
            replay->inside([&] { replayed = placesIn(engine::World::current()); });
            if (shownFrame == whatHappened().ultimoFotograma()) replay->inside([&] { lookAtTheFall(); });
            const auto it = live.find(shownFrame);
            if (it == live.end()) continue;
            ++compared;
            EXPECT_EQ(replayed, it->second)
                << "frame " << shownFrame << "\nreplayed: " << describe(replayed) << "\nlive: " << describe(it->second);
            if (replayed != it->second) break;
        }
        return compared;
    }

    // At the replayed fall: what the replay says brought the runner down, and how far the red outline's
    // middle is from it.
    void lookAtTheFall() {
        engine::World& w = engine::World::current();
        const ControladorJuego* j = w.find("ControladorJuegoo")->get<ControladorJuego>();
        const Personaje* down = !j->personajeI->vivo ? j->personajeI.get() : j->personajeD.get();
        const engine::GameObject* by = down ? down->derribadoPor.get() : nullptr;
        if (!by) return;
        metInReplay = by->name();
        if (const engine::GameObject* c = w.find("quePasoLeyenda")) captionInReplay = c->get<engine::Label>()->text;
        backInReplay = w.find("botonVolverQuePaso") != nullptr;
        engine::Vec3 sum(0.0f);
        int red = 0;
        for (const engine::GameObject* edge : w.findWithTag("Fantasma"))
            if (const engine::MeshRenderer* r = edge->get<engine::MeshRenderer>(); r && r->material.color.g < 0.5f) {
                sum += edge->position();
                ++red;
            }
        if (red > 0) redOutlineOff = glm::length(sum / static_cast<float>(red) - by->position());
    }

    // The stored values and every file of the data folder as they were before the replay.
    void expectPlayersFilesAsThey(const std::vector<engine::settings::Entry>& storedBefore,
                                  const std::map<std::string, std::string>& filesBefore) {
        const auto storedAfter = engine::settings::all();
        ASSERT_EQ(storedAfter.size(), storedBefore.size());
        for (std::size_t i = 0; i < storedAfter.size(); ++i) {
            EXPECT_EQ(storedAfter[i].key, storedBefore[i].key);
            EXPECT_EQ(storedAfter[i].intValue, storedBefore[i].intValue) << storedAfter[i].key;
            EXPECT_EQ(storedAfter[i].textValue, storedBefore[i].textValue) << storedAfter[i].key;
        }
        EXPECT_FALSE(engine::settings::inScratch());
        const auto filesAfter = filesUnder(dataDir);
        for (const auto& [name, bytes] : filesAfter) {
            if (name.rfind("settings.db", 0) == 0) continue;  // the store is compared by its values above
            EXPECT_EQ(bytes, filesBefore.count(name) ? filesBefore.at(name) : "<new>") << name;
        }
        EXPECT_EQ(filesAfter.size(), filesBefore.size()) << "no run, kit call or other file written";
    }

    fs::path dataDir;
    std::unique_ptr<app::Runner> runner;
    std::int64_t seenLoads = -1;
    std::int64_t runFrame = 0;
    bool keepLive = true;
    std::string metInReplay;
    std::string captionInReplay;
    bool backInReplay = false;
    float redOutlineOff = 1e9f;
    std::map<std::int64_t, Places> live;
};

TEST_F(WhatHappenedRun, ReplaysTheLastSecondsAsTheLiveRunHadThemWhileTheOfferWaitsThenGoesOn) {
    start(5, true);
    runThenFall(900);
    ASSERT_TRUE(whatHappened().botonOferta->object().activeInHierarchy()) << "offered with the continue offer";
    const RunRecord* run = currentRunRecording();
    ASSERT_NE(run, nullptr);
    ASSERT_GT(run->endFrame, 900) << "a run longer than what is shown";

    const float bar = juego().timeBar->scale().x;
    const auto storedBefore = engine::settings::all();
    const auto filesBefore = filesUnder(dataDir);
    const Personaje& fallen = !juego().personajeI->vivo ? *juego().personajeI : *juego().personajeD;
    ASSERT_NE(fallen.derribadoPor.get(), nullptr);

    // Asked for as soon as the offer is up, the slow-down after the fall just over (the hit-stop inside
    // it long over): the replay hands the clock back as it found it.
    EXPECT_EQ(engine::time::heldFor(), 0.0);
    EXPECT_FLOAT_EQ(engine::time::timeScale(), 1.0f);
    whatHappened().verQuePaso();
    ASSERT_TRUE(whatHappened().reproduciendo);
    keepLive = false;
    // The replays that followed the run are there at once, however long it was; the offer stays up,
    // waiting, until the replay is shown.
    int readying = 0;
    for (; !whatHappened().mostrando() && readying < 100; ++readying) {
        EXPECT_EQ(engine::SideWorld::shown(), nullptr);
        EXPECT_EQ(juego().timeBar->scale().x, bar);
        frame();
    }
    keepLive = true;
    EXPECT_EQ(readying, 0) << "ready in the frame it was asked for";
    ASSERT_TRUE(whatHappened().mostrando());
    ASSERT_NE(engine::SideWorld::shown(), nullptr) << "the replayed world is drawn in the run's place";
    Resimulation& replay = *whatHappened().repeticion();
    EXPECT_EQ(replay.framesDone(), run->endFrame - WhatHappened::kFramesShown) << "fast up to three seconds before";
    EXPECT_FALSE(juego()._Ver_video_Parent->activeSelf()) << "the offer makes way";
    // The outlines are the replayed world's: the runner that fell and the obstacle the replay says met it.
    int edges = 0;
    replay.inside([&] {
        engine::World& w = engine::World::current();
        for (const auto& o : w.objects()) edges += o->tag() == "Fantasma" && o->name() == "contorno" ? 1 : 0;
        const ControladorJuego* j = w.find("ControladorJuegoo")->get<ControladorJuego>();
        EXPECT_TRUE(j->unaVez) << "the replayed run has not fallen yet";
    });
    EXPECT_EQ(edges, 24) << "twelve edges around each of the two shapes (the obstacle's shown while it is)";
    EXPECT_EQ(world().find("contorno"), nullptr) << "nothing of the replay in the live world";

    keepLive = false;
    frames(40);
    keepLive = true;
    EXPECT_EQ(engine::time::timeScale(), 0.0f);
    EXPECT_EQ(juego().timeBar->scale().x, bar) << "the countdown waits";
    const int compared = 40 + watchReplayComparing();
    EXPECT_GE(compared, WhatHappened::kFramesShown / 2) << "the replayed frames met the live ones";
    EXPECT_EQ(metInReplay, fallen.derribadoPor->name()) << "the replay is brought down by what the live run was";
    EXPECT_LT(redOutlineOff, 1.0f) << "the red outline is around what met the runner";
    // The caption says what met whom, where and at what distance, as the live run had it.
    const FallFacts& facts = whatHappened().hechos();
    EXPECT_EQ(facts.metres, juego().puntos);
    EXPECT_EQ(facts.lane, fallen.carrilActual);
    EXPECT_EQ(facts.met == FallFacts::Met::Cone, fallen.derribadoPor->name() == "Cono Prefab(Clone)");
    EXPECT_FALSE(facts.runner.empty());
    EXPECT_EQ(captionInReplay, fallCaption(facts));
    EXPECT_NE(captionInReplay.find(std::to_string(juego().puntos) + " m"), std::string::npos) << captionInReplay;
    EXPECT_TRUE(backInReplay) << "a button back is drawn over the replay";
    EXPECT_FALSE(whatHappened().reproduciendo);
    EXPECT_EQ(engine::SideWorld::shown(), nullptr);
    EXPECT_EQ(engine::time::timeScale(), 1.0f);
    EXPECT_TRUE(juego()._Ver_video_Parent->activeSelf()) << "back to the continue offer";
    EXPECT_TRUE(juego().botonRetry->object().activeInHierarchy());

    expectPlayersFilesAsThey(storedBefore, filesBefore);

    frames(10);
    EXPECT_LT(juego().timeBar->scale().x, bar) << "the countdown goes on from where it waited";
    EXPECT_GT(juego().timeBar->scale().x, bar - 0.2f);
}

TEST_F(WhatHappenedRun, TheContinueAfterAReplayGoesOnAndItsFallReplaysFromTheGameOverScreen) {
    start(3, false);
    ASSERT_NO_FATAL_FAILURE(steerIntoAFall());
    const int metres = juego().puntos;
    whatHappened().verQuePaso();
    ASSERT_TRUE(whatHappened().reproduciendo);
    EXPECT_GT(watchReplayComparing(), 100);
    ASSERT_FALSE(whatHappened().reproduciendo);

    // The continue, its video watched: the next run scene starts from the carried state.
    juego().continuar();
    juego().VideoVisto();
    frames(2);
    ASSERT_TRUE(juego().unaVez) << "a new run scene";
    EXPECT_EQ(juego().puntos, metres) << "the continue carries the metres run";
    const RunRecord* run = currentRunRecording();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->continued);
    ASSERT_NO_FATAL_FAILURE(steerIntoAFall("the continued run falls too"));
    ASSERT_TRUE(whatHappened().botonGameOver->object().activeSelf()) << "a second fall goes to the game-over screen";
    // It waits in the game-over screen's "More" panel.
    ASSERT_NE(engine::ui::buttonToPress(world(), "quePasoGameOver"), nullptr);
    ASSERT_TRUE(whatHappened().botonGameOver->object().activeInHierarchy());
    EXPECT_FALSE(whatHappened().botonOferta->object().activeInHierarchy());
    // The replayed fall reaches the game-over screen too, which reports the run: not from in there.
    const auto storedBefore = engine::settings::all();
    const auto filesBefore = filesUnder(dataDir);
    whatHappened().verQuePaso();
    ASSERT_TRUE(whatHappened().reproduciendo);
    keepLive = false;
    for (int i = 0; i < 10 && !whatHappened().mostrando(); ++i) frame();
    keepLive = true;
    ASSERT_TRUE(whatHappened().mostrando());
    EXPECT_FALSE(juego()._Game_over_Parent->activeSelf()) << "the game-over screen makes way";
    EXPECT_GT(watchReplayComparing(), 100) << "the continued run replays from its carried state";
    EXPECT_TRUE(juego()._Game_over_Parent->activeSelf()) << "back to the game-over screen";
    EXPECT_TRUE(juego().gameover->object().activeInHierarchy());
    expectPlayersFilesAsThey(storedBefore, filesBefore);

    // Again, skipped with a tap: the game-over screen at once, and the next replay plays again.
    whatHappened().verQuePaso();
    keepLive = false;
    for (int i = 0; i < 10 && !whatHappened().mostrando(); ++i) frame();
    frames(20);
    ASSERT_TRUE(whatHappened().mostrando());
    engine::input::queueTap(0, engine::Vec2(640.0f, 600.0f));
    frames(2);
    keepLive = true;
    EXPECT_FALSE(whatHappened().reproduciendo) << "a tap skips the rest";
    EXPECT_EQ(engine::SideWorld::shown(), nullptr);
    EXPECT_TRUE(juego()._Game_over_Parent->activeSelf());
    EXPECT_EQ(engine::time::timeScale(), 1.0f);
}

// Whatever the player does while the fall plays again, it ends the replay and nothing else: the back
// key does not leave the run as it does on the offer, the pause key pauses nothing, and a tap on the
// pause button's corner (hidden since the fall) or on the offer's buttons (hidden for the replay)
// takes none of them.
TEST_F(WhatHappenedRun, AnInputDuringTheReplayOnlyEndsIt) {
    struct Input {
        const char* name;
        std::optional<engine::input::Key> key;
        engine::Vec2 tapAt;
    };
    const Input inputs[] = {{"the back key", engine::input::Key::Escape, {}},
                            {"the pause key", engine::input::Key::Pause, {}},
                            {"a tap on the pause button's corner", std::nullopt, {1218.0f, 62.0f}},
                            {"a tap on the offer's way to decline", std::nullopt, {1090.0f, 640.0f}},
                            {"a tap on the offer's video button", std::nullopt, {640.0f, 250.0f}}};
    start(3, false);
    ASSERT_NO_FATAL_FAILURE(steerIntoAFall());
    const auto storedBefore = engine::settings::all();
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        const float bar = juego().timeBar->scale().x;
        whatHappened().verQuePaso();
        keepLive = false;
        for (int i = 0; i < 10 && !whatHappened().mostrando(); ++i) frame();
        frames(10);
        ASSERT_TRUE(whatHappened().mostrando());
        if (input.key)
            engine::input::queueKeyPress(*input.key);
        else
            engine::input::queueTap(0, input.tapAt);
        frames(3);
        keepLive = true;
        ASSERT_EQ(world().sceneName(), "gameplay") << "the run is still there";
        EXPECT_FALSE(whatHappened().reproduciendo) << "the replay ends";
        EXPECT_FALSE(world().paused());
        EXPECT_TRUE(juego()._Ver_video_Parent->activeSelf()) << "back to the continue offer";
        EXPECT_TRUE(juego().botonRetry->object().activeInHierarchy());
        EXPECT_FALSE(world().find("botonPausa")) << "no pause once the run has fallen";
        EXPECT_FALSE(engine::kits::ads().screen().open()) << "no video began";
        EXPECT_GT(juego().timeBar->scale().x, bar - 0.1f) << "the countdown went on from where it waited";
    }
    const auto storedAfter = engine::settings::all();
    ASSERT_EQ(storedAfter.size(), storedBefore.size());
    for (std::size_t i = 0; i < storedAfter.size(); ++i)
        EXPECT_EQ(storedAfter[i].intValue, storedBefore[i].intValue) << storedAfter[i].key;
}

}  // namespace
}  // namespace zintaro::testing
