// Tests of the attract mode: the home screen left alone plays a run for show, any input ends it, and
// nothing of it is kept.
#include <gtest/gtest.h>

#include "frontend/front_end_fixture.h"
#include "play/autopilot.h"
#include "replay/attract_mode.h"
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
