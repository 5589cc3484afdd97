// The local advertising kit: loading, the timed video and its six events, failures, early closes, interstitials.
#include "platform/kits/ads_kit.h"

#include "kits/kit_test_fixture.h"

namespace {

using namespace engine::kits;
using kit_test::KitFixture;

// Drives the local advertising kit frame by frame and compares the events an ad's handlers receive
// with the expected sequence. The handlers append to two parallel vectors, which the tests read
// after running frames. Settings are written before startKits, and frames must run after a load or
// a show because their events arrive on a later frame, not inside the call.
class AdsKitTest : public KitFixture {
protected:
    // An ad whose handlers note each event with the frame it arrived in.
    std::unique_ptr<RewardedAd> makeAd() {
        // The handlers capture the fixture, so the ad must not outlive it; the tests hold the ad
        // in a local variable, which goes first.
        std::unique_ptr<RewardedAd> ad = ads().createRewardedAd("unit");
        ad->onAdLoaded = [this] { note("loaded"); };
        ad->onAdFailedToLoad = [this](const std::string& m) { note("failed_to_load:" + m); };
        ad->onAdOpening = [this] { note("opening"); };
        ad->onAdFailedToShow = [this](const std::string& m) { note("failed_to_show:" + m); };
        ad->onUserEarnedReward = [this](const Reward& r) { note("reward:" + r.type); };
        ad->onAdClosed = [this] { note("closed"); };
        return ad;
    }
    // Both vectors grow together, so one index names an event and its frame. The frame count does
    // not yet include the frame being run, hence the plus one.
    void note(const std::string& what) {
        events.push_back(what);
        frames.push_back(engine::time::frameCount() + 1);
    }
    std::vector<std::string> events;
    std::vector<std::int64_t> frames;
};

TEST_F(AdsKitTest, ARewardedVideoLoadsOpensCountsDownRewardsAndCloses) {
    engine::settings::setInt("kit.ads.videoSeconds", 2);
    startKits();
    auto ad = makeAd();
    ad->load(ads().buildRequest());
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(events.empty());
    runFrames(1);
    ASSERT_TRUE(ad->isLoaded());

    ad->show();
    // Nothing new has arrived: show reports the opening on the next frame, never inside the call.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    // The run holds its time still while the player watches: the video runs on real frame time.
    engine::time::setTimeScale(0.0f);
    runFrames(1);
    EXPECT_EQ(events.back(), "opening");
    ASSERT_TRUE(ads().screen().open());
    EXPECT_EQ(ads().screen().kind, AdScreen::Kind::RewardedVideo);
    EXPECT_DOUBLE_EQ(ads().screen().remainingSeconds, 2.0);
    // Sixty frames of 1/60 s use up one of the two seconds. The 70 after them pass the remaining
    // second by ten frames, so rounding cannot leave the video open.
    runFrames(60, 1.0 / 60.0);
    EXPECT_TRUE(ads().screen().open());
    EXPECT_NEAR(ads().screen().remainingSeconds, 1.0, 0.01);
    runFrames(70, 1.0 / 60.0);
    EXPECT_FALSE(ads().screen().open());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "reward:Reward", "closed"}));
    // Entries 2 and 3 are the reward and the close, which must arrive in the same frame, in that
    // order.
    EXPECT_EQ(frames[2], frames[3]);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(kitOps("ads"), (std::vector<std::string>{"rewarded_load", "rewarded_loaded", "rewarded_show",
                                                       "rewarded_opening", "rewarded_reward", "rewarded_closed"}));
}

// One setting and its value bring about the failure, and expected is the full list of events, so
// an extra event fails the case as well. With showWithoutLoaded the test calls show on an ad that
// is not ready.
struct FailureCase {
    const char* name;
    const char* setting;
    int value;
    bool showWithoutLoaded;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// object's raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AdsFailureTest : public AdsKitTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AdsFailureTest, FailsAsConfigured) {
    const FailureCase& c = GetParam();
    engine::settings::setInt(c.setting, c.value);
    startKits();
    auto ad = makeAd();
    ad->load(AdRequest{});
    runFrames(3);
    // In fail_load and never_loads the ad is not loaded and the flag is false, so show is left out
    // and only the load's outcome is compared.
    if (c.showWithoutLoaded || ad->isLoaded()) {
        ad->show();
        runFrames(3);
    }
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(ads().screen().open());
    EXPECT_FALSE(ad->isLoaded());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsFailureTest,
    ::testing::Values(
        FailureCase{"fail_load", "kit.ads.failLoad", 1, false, {"failed_to_load:No fill"}},
        FailureCase{"never_loads", "kit.ads.loadDelayFrames", -1, false, {}},
        FailureCase{"show_before_loaded", "kit.ads.loadDelayFrames", -1, true, {"failed_to_show:Ad not ready"}},
        FailureCase{"fail_show", "kit.ads.failShow", 1, false, {"loaded", "failed_to_show:Ad failed to show"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdsKitTest, ALoadDelayKeepsTheAdNotReadyForThoseFrames) {
    engine::settings::setInt("kit.ads.loadDelayFrames", 5);
    startKits();
    auto ad = makeAd();
    ad->load(AdRequest{});
    // Four frames are one short of the delay of five, so the next single frame must make the ad
    // ready.
    runFrames(4);
    EXPECT_FALSE(ad->isLoaded());
    runFrames(1);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdsKitTest, ClosingTheVideoEarlyEarnsNothing) {
    startKits();
    auto ad = makeAd();
    ad->load(AdRequest{});
    runFrames(1);
    ad->show();
    runFrames(10);
    ads().closeScreen();
    runFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(ads().screen().open());
}

TEST_F(AdsKitTest, AHandlerMayReplaceTheAdThatCallsIt) {
    engine::settings::setInt("kit.ads.videoSeconds", 1);
    startKits();
    std::unique_ptr<RewardedAd> ad = makeAd();
    int replaced = 0;
    ad->onAdClosed = [&] {
        ++replaced;
        // The assignment destroys the ad that owns this handler, while the next line still uses
        // the lambda's captures, so the kit has to keep the callable alive until it returns. The
        // new ad has the plain handlers of makeAd, so the counter stays at 1.
        ad = makeAd();  // drops the ad whose event is running
        ad->load(AdRequest{});
    };
    ad->load(AdRequest{});
    runFrames(1);
    ad->show();
    runFrames(80);
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(ad->isLoaded());
}

TEST_F(AdsKitTest, ADroppedAdTakesItsScreenAndItsEventsWithIt) {
    startKits();
    auto ad = makeAd();
    ad->load(AdRequest{});
    runFrames(1);
    ad->show();
    runFrames(2);
    ASSERT_TRUE(ads().screen().open());
    ad.reset();
    // The screen closes with the ad itself, before another frame runs. The 300 frames below give
    // any event still pending the time to show up.
    EXPECT_FALSE(ads().screen().open());
    const std::size_t before = events.size();
    runFrames(300);
    EXPECT_EQ(events.size(), before);
}

TEST_F(AdsKitTest, AnInterstitialLoadsShowsAndCloses) {
    engine::settings::setInt("kit.ads.interstitialSeconds", 1);
    startKits();
    auto ad = ads().createInterstitial("unit");
    ad->load(AdRequest{});
    runFrames(1);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    runFrames(1);
    EXPECT_EQ(ads().screen().kind, AdScreen::Kind::Interstitial);
    runFrames(70);
    EXPECT_FALSE(ads().screen().open());
    EXPECT_EQ(kitOps("ads"), (std::vector<std::string>{"interstitial_load", "interstitial_loaded", "interstitial_show",
                                                       "interstitial_opening", "interstitial_closed"}));
}

}  // namespace
