// The advertising component: the video's events in order, the zone rule, not-ready and failed loads, the interstitial.
#include "services/velmora_ads.h"

#include "kits/kit_test_fixture.h"
#include "platform/kits/ads_kit.h"
#include "services/fake_run_controller.h"

namespace {

using namespace engine::kits;
using kit_test::KitFixture;
using services_test::ControladorJuego;

class VelmoraAdsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        ControladorJuego::videosVistos = 0;
        services_test::registerFakeGameplay(world);
    }
    // The ads component and a run, as a run reached from the launch scene has them.
    zintaro::VelmoraAds& startWithRun() {
        startKits();
        // The component is made before the run's scene is loaded, so the reference handed back
        // stays usable only because its object survives scene loads.
        zintaro::VelmoraAds& ads = world.create("VelmoraAds").add<zintaro::VelmoraAds>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return a reference.
        EXPECT_TRUE(world.loadSceneNow("gameplay"));
        return ads;
    }
    std::vector<std::string> logTexts(const engine::log::Capture& log) {
        std::vector<std::string> texts;
        for (const auto& l : log.lines()) texts.push_back(l.text);
        return texts;
    }
    // 190 frames: 180 for the video and 10 to spare for the events and the load that follow it.
    static constexpr int kVideoFrames = 3 * 60 + 10;
};

TEST_F(VelmoraAdsTest, AWatchedVideoInZoneGameContinuesTheRunAndLoadsANewVideo) {
    engine::log::Capture log;
    zintaro::VelmoraAds& ads = startWithRun();
    runFrames(2);
    ASSERT_TRUE(ads.rewardedAd->isLoaded());
    // startWithRun has already loaded the scene once, so only loads caused by the video count from
    // here.
    const std::int64_t loadsBefore = world.scenesLoaded();
    engine::time::setTimeScale(0.0f);  // the run end holds time still
    ads.VerVideo("game");
    // Asking for the video must not reward by itself; the run goes on only once frames have
    // passed.
    EXPECT_EQ(ControladorJuego::videosVistos, 0);
    runFrames(kVideoFrames);
    EXPECT_EQ(ControladorJuego::videosVistos, 1);
    EXPECT_EQ(world.scenesLoaded(), loadsBefore + 1);
    EXPECT_TRUE(ads.object().survivesSceneLoads());
    // The capture began before the component existed, so the first line is the load made at its
    // start and the last is the load that follows the close. Comparing the whole list also proves
    // that nothing else was logged and that the reward comes before the close.
    EXPECT_EQ(logTexts(log), (std::vector<std::string>{
                                 "HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
                                 "HandleRewardedAdRewarded event received for 1 Reward",
                                 "HandleRewardedAdClosed event received", "HandleRewardedAdLoaded event received"}));
    EXPECT_TRUE(ads.rewardedAd->isLoaded());
}

TEST_F(VelmoraAdsTest, ARewardForAnotherZoneDoesNothingButTheCloseStillLoadsANewVideo) {
    engine::log::Capture log;
    zintaro::VelmoraAds& ads = startWithRun();
    runFrames(2);
    ads.VerVideo("menu");
    runFrames(kVideoFrames);
    // The reward event still arrives and is logged, as the next check shows; only the call to the
    // run controller depends on the zone.
    EXPECT_EQ(ControladorJuego::videosVistos, 0);
    EXPECT_TRUE(log.contains("HandleRewardedAdRewarded event received for 1 Reward"));
    // One load at the start and one after the close, though the reward had no effect.
    EXPECT_EQ(countOp("ads", "rewarded_load"), 2);
    EXPECT_TRUE(ads.rewardedAd->isLoaded());
}

TEST_F(VelmoraAdsTest, AVideoClosedBeforeItsEndDoesNotContinueTheRunButLoadsANewOne) {
    engine::log::Capture log;
    zintaro::VelmoraAds& ads = startWithRun();
    runFrames(2);
    ads.VerVideo("game");
    // Far short of the 180 frames of a video, so the screen closes before a reward is due.
    runFrames(30);
    engine::kits::ads().closeScreen();
    runFrames(3);
    EXPECT_EQ(ControladorJuego::videosVistos, 0);
    EXPECT_FALSE(log.contains("HandleRewardedAdRewarded event received for 1 Reward"));
    EXPECT_EQ(log.count("HandleRewardedAdClosed event received"), 1);
    EXPECT_EQ(countOp("ads", "rewarded_load"), 2);
}

TEST_F(VelmoraAdsTest, AVideoNotReadyYetIsOnlyLoggedAndStartsNoLoad) {
    // With -1 the load is requested but does not complete, so the video is still not ready when it
    // is asked for.
    engine::settings::setInt("kit.ads.loadDelayFrames", -1);
    engine::log::Capture log;
    zintaro::VelmoraAds& ads = startWithRun();
    runFrames(2);
    ads.VerVideo("game");
    ads.VerVideo("game");
    runFrames(kVideoFrames);
    EXPECT_EQ(log.count("Rewarded ad is not ready yet"), 2);
    // The single load is the one from the start: neither refused request may start another.
    EXPECT_EQ(countOp("ads", "rewarded_load"), 1);
    EXPECT_EQ(countOp("ads", "rewarded_show"), 0);
    EXPECT_EQ(ControladorJuego::videosVistos, 0);
    // The zone is stored even when no video can be shown.
    EXPECT_EQ(ads.zonaVideo, "game");
}

TEST_F(VelmoraAdsTest, AFailedLoadIsNeverRetriedInThatLaunch) {
    engine::settings::setInt("kit.ads.failLoad", 1);
    engine::log::Capture log;
    zintaro::VelmoraAds& ads = startWithRun();
    runFrames(2);
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToLoad event received with message: No fill"));
    // Three requests, 20 frames apart, give a retry both the occasion and the time to show itself.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ads.VerVideo("game");
        runFrames(20);
    }
    EXPECT_EQ(log.count("Rewarded ad is not ready yet"), 3);
    // Only the failed load from the start is counted. A new load follows the close of a video, and
    // here none ever opens.
    EXPECT_EQ(countOp("ads", "rewarded_load"), 1);
    EXPECT_EQ(ControladorJuego::videosVistos, 0);
}

TEST_F(VelmoraAdsTest, AFailedShowIsLoggedWithTheKitsMessage) {
    // Only the showing fails: the load goes through, so the request gets past the readiness check
    // and reaches the kit.
    engine::settings::setInt("kit.ads.failShow", 1);
    engine::log::Capture log;
    zintaro::VelmoraAds& ads = startWithRun();
    runFrames(2);
    ads.VerVideo("game");
    runFrames(3);
    EXPECT_TRUE(log.contains("HandleRewardedAdFailedToShow event received with message: Ad failed to show"));
    EXPECT_EQ(ControladorJuego::videosVistos, 0);
}

TEST_F(VelmoraAdsTest, TheInterstitialIsLoadedOnceWhetherOrNotItIsShown) {
    zintaro::VelmoraAds& ads = startWithRun();
    runFrames(2);
    ASSERT_TRUE(ads.interstitial->isLoaded());
    ads.VerInterstitial();
    runFrames(200);
    ads.VerInterstitial();  // used up: nothing
    ads.VerVideo("game");
    runFrames(kVideoFrames);
    // Unlike the rewarded video, which is loaded again after its close and so counts 2 below, the
    // interstitial is not replaced once shown.
    EXPECT_EQ(countOp("ads", "interstitial_load"), 1);
    EXPECT_EQ(countOp("ads", "interstitial_show"), 1);
    EXPECT_EQ(countOp("ads", "rewarded_load"), 2);
}

TEST_F(VelmoraAdsTest, WithoutARunControllerTheRewardIsOnlyLogged) {
    // startWithRun is not used here because it would load the run; with no scene loaded there is
    // no controller for the reward to find.
    startKits();
    zintaro::VelmoraAds& ads = world.create("VelmoraAds").add<zintaro::VelmoraAds>();
    // The capture starts after the component is made but before any frame or video, so it still
    // holds the reward line.
    engine::log::Capture log;
    runFrames(2);
    ads.VerVideo("game");
    runFrames(kVideoFrames);
    EXPECT_TRUE(log.contains("HandleRewardedAdRewarded event received for 1 Reward"));
    EXPECT_EQ(ControladorJuego::videosVistos, 0);
}

}  // namespace
