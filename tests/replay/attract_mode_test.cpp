// Tests of the attract mode: the home menu left alone plays a run for show behind itself, any input ends
// it (a press on the menu is then carried out at home), and nothing of it is kept.
#include "replay/attract_mode.h"

#include <gtest/gtest.h>

#include "characters/home_pair.h"
#include "characters/roster_models.h"
#include "frontend/front_end_fixture.h"
#include "frontend/home_controller.h"
#include "replay/autopilot.h"
#include "replay/run_modes.h"

namespace zintaro::testing {
namespace {

class AttractModeTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        engine::device::setDataDirectory(dataDir);
        engine::settings::setInt("record", 5);
        engine::settings::setInt("tutorial", 1);
        ASSERT_TRUE(world->loadSceneNow("inicio"));
        frames();
        before = snapshot();
    }
    void TearDown() override {
        if (engine::settings::inScratch()) engine::settings::endScratch();
        runModes() = RunModes();
        FrontEndTest::TearDown();
    }
    static std::string snapshot() {
        std::string s;
        for (const auto& e : engine::settings::all()) s += e.key + "=" + std::to_string(e.intValue) + e.textValue + ";";
        return s;
    }
    void untilTheShowStarts() {
        ASSERT_TRUE(framesUntilScene("gameplay", 31 * 60)) << "30 s without input start the show";
        EXPECT_TRUE(runModes().attract);
        EXPECT_NE(world->findComponent<Autopilot>(), nullptr);
        // The home menu stands over the run, every button of it handed to the show.
        for (const char* name : {"botonJugar", "botonPersonajes", "botonTutorial", "botonCreditos", "botonSalir"}) {
            engine::GameObject* o = engine::scene::find(name);
            ASSERT_NE(o, nullptr) << name;
            EXPECT_EQ(o->get<engine::Button>()->operation(), "pulsar") << name;
        }
        EXPECT_EQ(engine::scene::find("botonPausa"), nullptr) << "a show has no pause";
    }
    std::string before;
};

TEST_F(AttractModeTest, InputOnTheHomeScreenKeepsTheShowAway) {
    for (int i = 0; i < 40; ++i) {
        frames(60);
        if (i % 20 == 19) engine::input::queueTap(0, engine::Vec2(5.0f, 5.0f));
    }
    EXPECT_EQ(world->sceneName(), "inicio");
}

TEST_F(AttractModeTest, AnyInputEndsTheShowAndNothingOfItIsKept) {
    struct Case {
        const char* what;
        void (*input)();
    };
    const Case cases[] = {
        {"a tap", [] { engine::input::queueTap(0, engine::Vec2(640.0f, 300.0f)); }},
        {"a key", [] { engine::input::queueKeyPress(engine::input::Key::Space); }},
    };
    for (const Case& c : cases) {
        untilTheShowStarts();
        frames(15 * 60);  // the autopilot plays (its own taps do not end the show)
        ASSERT_EQ(world->sceneName(), "gameplay") << c.what;
        EXPECT_GT(juego().puntos, 10) << c.what;
        c.input();
        EXPECT_TRUE(framesUntilScene("inicio", 3)) << c.what;
        EXPECT_FALSE(runModes().attract);
        EXPECT_EQ(snapshot(), before) << c.what << ": stored values untouched";
        EXPECT_FALSE(std::filesystem::exists(dataDir / "runs")) << c.what << ": the show is not recorded";
        frames();
    }
}

TEST_F(AttractModeTest, TheShowRunsThePairTheHomeScreenShows) {
    // Nothing stored yet: the home screen shows the default pair, and so does the show.
    const int left = on<HomePair>("ParejaInicio").idIzquierda, right = on<HomePair>("ParejaInicio").idDerecha;
    ASSERT_NE(left, right);
    untilTheShowStarts();
    frames();
    for (const auto& [runner, id] : {std::pair{&izquierdo(), left}, std::pair{&derecho(), right}}) {
        engine::Figure dressed;
        dressAs(static_cast<std::size_t>(id), dressed);
        EXPECT_EQ(runner->object().getInChildren<engine::Figure>()->top, dressed.top);
    }
}

TEST_F(AttractModeTest, OnlyTheHomeMenuLeftAloneStartsTheShow) {
    // The selection menu and the fly-in wait for the player however long they take.
    on<HomeController>("StateController").ChangeState(2);
    frames(31 * 60);
    EXPECT_EQ(world->sceneName(), "inicio");
    EXPECT_FALSE(runModes().attract);
}

TEST_F(AttractModeTest, APressOnTheMenuOverTheShowEndsItAndIsCarriedOutAtHome) {
    struct Case {
        const char* button;
        const char* sceneAfter;  // the scene the home menu's button leads to
        bool selectionOpen;
    };
    const Case cases[] = {
        {"botonCreditos", "creditos", false},
        {"botonPersonajes", "inicio", true},
        {"botonJugar", "inicio", true},  // Play opens the choice of the pair first
    };
    // A pair already chosen: the selection menu, once open, has nothing of its own to store.
    engine::settings::setInt("selCharIdLeft", 2);
    before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        untilTheShowStarts();
        frames(5 * 60);
        ASSERT_TRUE(click(c.button));
        ASSERT_TRUE(framesUntilScene("inicio", 3));
        EXPECT_FALSE(runModes().attract);
        if (std::string(c.sceneAfter) != "inicio") {
            EXPECT_TRUE(framesUntilScene(c.sceneAfter, 3));
        } else {
            frames();
            EXPECT_EQ(on<HomeController>("StateController").selectionMenu->activeSelf(), c.selectionOpen);
        }
        EXPECT_EQ(snapshot(), before) << "stored values untouched";
        EXPECT_FALSE(std::filesystem::exists(dataDir / "runs"));
        if (world->sceneName() != "inicio") { ASSERT_TRUE(world->loadSceneNow("inicio")); }
        on<HomeController>("StateController").ChangeState(0);
        frames();
    }
}

TEST_F(AttractModeTest, AFallEndsTheShowBeforeAnythingIsReported) {
    untilTheShowStarts();
    frames(60);
    derecho().vivo = false;
    EXPECT_TRUE(framesUntilScene("inicio", 3));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(attribution.count("Finish_Game"), 0);
}

}  // namespace
}  // namespace zintaro::testing
