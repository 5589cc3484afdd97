// The launch scene: flow keys, one copy of each service object however often it loads, a run that finds them.
#include "kits/kit_test_fixture.h"
#include "platform/kits/attribution_receiver.h"
#include "scenes/logo.h"
#include "services/attribution_start.h"
#include "services/autenticacion.h"
#include "services/fake_run_controller.h"
#include "services/inicio_mediacion.h"
#include "services/services.h"
#include "services/velmora_ads.h"

namespace {

using namespace engine::kits;
using kit_test::Json;
using kit_test::KitFixture;
using services_test::ControladorJuego;

class LogoSceneTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The count is static and outlives each test's world, so without this a video watched in
        // one test would show up in the next.
        ControladorJuego::videosVistos = 0;
        zintaro::registerLogoScene(world);
        services_test::registerFakeGameplay(world);
        startKits();
    }
    // Counts over the whole world, whichever object holds the component, so a second service
    // object that outlived a reload gives 2 here.
    template <class T>
    std::size_t copies() {
        return world.findComponents<T>().size();
    }
};

TEST_F(LogoSceneTest, StoresTheFlowKeysInOrderAndGoesOnToTheHomeScene) {
    // Both start values differ from those expected at the end (-1 and "inicio"), so the checks can
    // pass only if the launch scene wrote the keys itself.
    engine::settings::setInt("HomeState", 2);
    engine::settings::setText("LastScene", "gameplay");
    // The text is dropped and `traced` emptied, so that what was recorded up to here, the two
    // settings just stored among it, stays out of the keys collected below.
    traceText();
    traced.clear();
    engine::log::Capture log;
    ASSERT_TRUE(world.loadSceneNow("logo"));
    runFrames(1);
    std::vector<std::string> keys;
    for (const Json& e : traceEvents())
        if (e["ev"] == "setting" && e["frame"] == 0) keys.push_back(e["key"].get<std::string>());
    // Comparing whole lists makes a missing, repeated, extra or reordered key fail, not just a
    // wrong one.
    EXPECT_EQ(keys, (std::vector<std::string>{"Animacion_inicio", "HomeState", "LastScene", "DirectPlay"}));
    EXPECT_EQ(engine::settings::getInt("HomeState"), -1);
    EXPECT_EQ(engine::settings::getText("LastScene"), "inicio");
    EXPECT_EQ(engine::settings::getInt("Animacion_inicio"), 0);
    EXPECT_EQ(engine::settings::getInt("DirectPlay"), 0);
    // The home scene is not registered in this test: the engine's unknown-scene line, and "logo" stays.
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "scene: unknown scene \"inicio\""));
    EXPECT_EQ(world.sceneName(), "logo");
}

TEST_F(LogoSceneTest, LoadingTheLaunchSceneAgainKeepsOneOfEachServiceAndOneSignIn) {
    ASSERT_TRUE(world.loadSceneNow("logo"));
    runFrames(5);
    world.loadScene("logo");  // the home scene's reset
    runFrames(5);
    ASSERT_TRUE(world.loadSceneNow("logo"));
    runFrames(5);
    EXPECT_EQ(copies<zintaro::Services>(), 1u);
    EXPECT_EQ(copies<zintaro::VelmoraAds>(), 1u);
    EXPECT_EQ(copies<zintaro::Autenticacion>(), 1u);
    EXPECT_EQ(copies<zintaro::AttributionStart>(), 1u);
    EXPECT_EQ(copies<zintaro::inicioMediacion>(), 1u);
    EXPECT_EQ(copies<AttributionReceiver>(), 1u);
    // Component counts alone would miss a second copy that did its work and then removed itself;
    // the kit calls show that no such copy signed in, reported a launch or loaded a video.
    EXPECT_EQ(countOp("games", "sign_in"), 1);
    EXPECT_EQ(countOp("attribution", "launch"), 1);
    EXPECT_EQ(countOp("ads", "rewarded_load"), 1);
    // The instance must be the copy still in the world, not one that took the pointer over and
    // then went away. With no copy left, null is expected.
    EXPECT_EQ(zintaro::Services::instance.get(),
              copies<zintaro::Services>() ? world.findComponent<zintaro::Services>() : nullptr);
}

TEST_F(LogoSceneTest, StartsEveryKitOnceAtLaunch) {
    ASSERT_TRUE(world.loadSceneNow("logo"));
    runFrames(3);
    // The order matters as well as the calls: key and app id come before the launch report, and
    // the conversion data arrives after it.
    EXPECT_EQ(kitOps("attribution"),
              (std::vector<std::string>{"set_dev_key", "set_app_id", "set_debug", "conversion_data", "launch",
                                        "conversion_data_received"}));
    EXPECT_EQ(kitOps("mediation"), (std::vector<std::string>{"start", "prepare_rewarded_video"}));
    EXPECT_EQ(countOp("analytics", "initialize"), 1);
    EXPECT_EQ(countOp("social", "activate"), 1);
    EXPECT_EQ(countOp("ads", "initialize"), 1);
    EXPECT_TRUE(world.findComponent<zintaro::Autenticacion>()->autenticado);
}

TEST_F(LogoSceneTest, ARunReachedFromTheLaunchSceneFindsTheSurvivorsAndContinuesAfterTheVideo) {
    ASSERT_TRUE(world.loadSceneNow("logo"));
    runFrames(3);
    world.loadScene("gameplay");
    runFrames(1);
    ASSERT_EQ(world.sceneName(), "gameplay");
    ASSERT_NE(zintaro::Services::instance.get(), nullptr);
    EXPECT_FALSE(zintaro::Services::instance->isPremium);
    zintaro::VelmoraAds* ads = world.findComponent<zintaro::VelmoraAds>();
    ASSERT_NE(ads, nullptr);
    // Read after the run has loaded, so the one further load expected below is the reload made by
    // VideoVisto.
    const std::int64_t loads = world.scenesLoaded();
    ads->VerVideo("game");
    // 240 frames, more than the 190 that the advertising tests allow for a whole video.
    runFrames(4 * 60);
    EXPECT_EQ(ControladorJuego::videosVistos, 1);
    EXPECT_EQ(world.scenesLoaded(), loads + 1);
    EXPECT_EQ(world.sceneName(), "gameplay");
}

TEST_F(LogoSceneTest, ThePremiumSwitchReachesTheServicesObject) {
    engine::settings::setInt("kit.premium", 1);
    // The fixture has already started the kits without this setting, so they are started again now
    // that it is stored.
    startKits();
    ASSERT_TRUE(world.loadSceneNow("logo"));
    ASSERT_NE(zintaro::Services::instance.get(), nullptr);
    EXPECT_TRUE(zintaro::Services::instance->isPremium);
}

TEST_F(LogoSceneTest, TheMediationAgentHearsOfPausesAndResumesAcrossScenes) {
    ASSERT_TRUE(world.loadSceneNow("logo"));
    runFrames(2);
    world.loadScene("gameplay");
    runFrames(1);
    // No frame runs between or after these two calls, so the agent has to hear of each within the
    // call itself, and it must have survived the change of scene to do so.
    world.setPaused(true);
    world.setPaused(false);
    EXPECT_EQ(kitOps("mediation"), (std::vector<std::string>{"start", "prepare_rewarded_video", "pause", "resume"}));
}

// Uses the bare fixture, with no scene registered and no kits started, so a test can store kit
// settings first and add a single component by itself.
class StartUpTest : public KitFixture {};

TEST_F(StartUpTest, StartUpAloneSetsTheKeyAndIdButReportsNoLaunch) {
    startKits();
    world.create("StartUp").add<zintaro::StartUp>();
    runFrames(3);
    // The full launch above also records set_debug, the conversion data calls and launch; none of
    // these may come from this component.
    EXPECT_EQ(kitOps("attribution"), (std::vector<std::string>{"set_dev_key", "set_app_id"}));
}

TEST_F(StartUpTest, WithoutAMediationAgentPausesReachNothing) {
    engine::settings::setInt("kit.mediation.noAgent", 1);
    startKits();
    world.create("Services").add<zintaro::inicioMediacion>();
    runFrames(1);
    world.setPaused(true);
    world.setPaused(false);
    // An empty record also rules out the start and prepare_rewarded_video calls that a launch with
    // an agent makes.
    EXPECT_TRUE(kitOps("mediation").empty());
}

}  // namespace
