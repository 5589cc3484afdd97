// The advertising component: one rewarded video kept loaded, one interstitial, the reward of zone "game".
#include "services/velmora_ads.h"

#include <sstream>

#include "platform/kits/kit_config.h"
#include "services/run_controller_link.h"

namespace zintaro {

namespace kits = engine::kits;

// Shows rewarded and interstitial ads through the ads kit, from an object kept across scene loads.
// Start-up initialises the kit, then creates and loads one ad of each kind. A request to show a
// video leaves its zone in zonaVideo, and when the kit reports the reward as earned, that zone
// decides whether the run controller is told. Closing the rewarded video creates and loads the
// next one, while a new interstitial comes only from RequestInterstitial.
void VelmoraAds::onCreate() { engine::scene::keepAcrossLoads(object()); }

void VelmoraAds::onStart() {
    kits::ads().initialize(kits::config::text(kits::config::kAdsAppId));
    CreateAndLoadRewardedAd();
    RequestInterstitial();
}

// Replaces the rewarded ad held so far. The handlers are attached before load(), so an event
// raised by the load finds them in place.
void VelmoraAds::CreateAndLoadRewardedAd() {
    rewardedAd = kits::ads().createRewardedAd(kits::config::text(kits::config::kAdsRewardedUnitId));
    // The ads belong to this component, so their events never outlive it.
    rewardedAd->onAdLoaded = [this] { HandleRewardedAdLoaded(); };
    rewardedAd->onAdFailedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    rewardedAd->onAdOpening = [this] { HandleRewardedAdOpening(); };
    rewardedAd->onAdFailedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    rewardedAd->onUserEarnedReward = [this](const kits::Reward& r) { HandleUserEarnedReward(r); };
    rewardedAd->onAdClosed = [this] { HandleRewardedAdClosed(); };
    rewardedAd->load(CreateAdRequest());
}

void VelmoraAds::RequestInterstitial() {
    interstitial = kits::ads().createInterstitial(kits::config::text(kits::config::kAdsInterstitialUnitId));
    interstitial->load(CreateAdRequest());
}

kits::AdRequest VelmoraAds::CreateAdRequest() const { return kits::ads().buildRequest(); }

void VelmoraAds::VerVideo(const std::string& zone) {
    // Stored before the loaded check, so it names the last zone asked for even when no video is
    // shown.
    zonaVideo = zone;
    if (rewardedAd && rewardedAd->isLoaded()) {
        rewardedAd->show();
        return;
    }
    engine::log::info("Rewarded ad is not ready yet");
}

void VelmoraAds::VerInterstitial() {
    // An interstitial that is absent or still loading is skipped without a log line.
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void VelmoraAds::HandleRewardedAdLoaded() { engine::log::info("HandleRewardedAdLoaded event received"); }

void VelmoraAds::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine::log::info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void VelmoraAds::HandleRewardedAdOpening() { engine::log::info("HandleRewardedAdOpening event received"); }

void VelmoraAds::HandleRewardedAdFailedToShow(const std::string& message) {
    engine::log::info("HandleRewardedAdFailedToShow event received with message: " + message);
}

void VelmoraAds::HandleUserEarnedReward(const kits::Reward& reward) {
    std::ostringstream amount;
    // Default stream formatting writes ten as 10, where std::to_string of a double would write
    // 10.000000.
    amount << reward.amount;
    engine::log::info("HandleRewardedAdRewarded event received for " + amount.str() + " " + reward.type);
    // The result is ignored: with no enabled run controller in the scene, the reward changes
    // nothing.
    if (zonaVideo == "game") rewardRunController();
}

void VelmoraAds::HandleRewardedAdClosed() {
    engine::log::info("HandleRewardedAdClosed event received");
    CreateAndLoadRewardedAd();
}

void VelmoraAds::listFields(engine::Fields& f) const {
    // An ad not created yet is listed as null.
    f.add("interstitial", interstitial ? interstitial->state() : nullptr);
    f.add("rewardedAd", rewardedAd ? rewardedAd->state() : nullptr);
    f.add("zonaVideo", zonaVideo);
}

void VelmoraAds::listOperations(engine::Operations& ops) {
    // Controls and scripts pass no text, and "game" is the only zone there is.
    ops.add("VerVideo", [this] { VerVideo("game"); });
    ops.add("VerInterstitial", [this] { VerInterstitial(); });
    ops.add("CreateAndLoadRewardedAd", [this] { CreateAndLoadRewardedAd(); });
    ops.add("RequestInterstitial", [this] { RequestInterstitial(); });
}

}  // namespace zintaro
