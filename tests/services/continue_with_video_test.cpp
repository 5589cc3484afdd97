// A run reached from the launch scene continues through the local video, with no script call of VideoVisto.
#include "kits/kit_test_fixture.h"
#include "run/controlador_juego.h"
#include "scenes/gameplay.h"
#include "scenes/logo.h"
#include "services/velmora_ads.h"

namespace {

using kit_test::KitFixture;

// The scenes are registered on the fixture's world before a test loads them by name. Each test
// calls startKits itself, after making any setting the ads kit should start with.
class ContinueWithVideoTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        zintaro::registerLogoScene(world);
        zintaro::registerGameplayScene(world);
    }
    // The launch scene, then "gameplay" as the script's `load gameplay` asks for it.
    zintaro::ControladorJuego& reachRun() {
        // EXPECT is used because ASSERT needs a function returning void. The first load is
        // immediate; the second is a request that the following frames carry out. The returned
        // reference belongs to the loaded scene and is stale after a reload.
        EXPECT_TRUE(world.loadSceneNow("logo"));
        runFrames(3);
        world.loadScene("gameplay");
        runFrames(2);
        zintaro::ControladorJuego* run = world.findComponent<zintaro::ControladorJuego>();
        EXPECT_NE(run, nullptr);
        return *run;
    }
};

TEST_F(ContinueWithVideoTest, TheWatchedVideoReloadsTheRunAsAContinuedRun) {
    startKits();
    zintaro::ControladorJuego& run = reachRun();
    run.puntos = 42;
    // Counted after reachRun, which has already loaded two scenes. The reload keeps the name
    // "gameplay", so only the counter shows that it happened.
    const std::int64_t loads = world.scenesLoaded();
    run.continuar();
    runFrames(4 * 60);
    EXPECT_EQ(world.scenesLoaded(), loads + 1);
    EXPECT_EQ(world.sceneName(), "gameplay");
    zintaro::ControladorJuego* continued = world.findComponent<zintaro::ControladorJuego>();
    ASSERT_NE(continued, nullptr);
    EXPECT_EQ(continued->puntos, 42);
}

TEST_F(ContinueWithVideoTest, AVideoThatFailsToLoadLeavesTheOfferWhereItIs) {
    engine::settings::setInt("kit.ads.failLoad", 1);
    startKits();
    zintaro::ControladorJuego& run = reachRun();
    engine::log::Capture log;
    const std::int64_t loads = world.scenesLoaded();
    run.continuar();
    runFrames(4 * 60);
    EXPECT_TRUE(log.contains("Rewarded ad is not ready yet"));
    EXPECT_EQ(world.scenesLoaded(), loads);
    // The same address means the run was neither reloaded nor replaced.
    EXPECT_EQ(world.findComponent<zintaro::ControladorJuego>(), &run);
}

}  // namespace
