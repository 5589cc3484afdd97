// The advertising component: keeps a rewarded video ready and hands its reward to the run.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/kits/ads_kit.h"

namespace zintaro {

// Owns the two ads and remembers which zone the last video was asked for. Callers use the public
// methods or the listed operations, while the private handlers are reached only through the
// rewarded ad's events.
class VelmoraAds : public engine::ComponentOf<VelmoraAds> {
public:
    static constexpr const char* kTypeName = "VelmoraAds";

    // Both ad pointers are null until onStart, so test them before use.
    std::unique_ptr<engine::kits::InterstitialAd> interstitial;
    std::unique_ptr<engine::kits::RewardedAd> rewardedAd;
    // Written by VerVideo and read when the reward arrives.
    std::string zonaVideo;

    void onCreate() override;
    void onStart() override;

    void VerVideo(const std::string& zone);
    void VerInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestInterstitial();
    engine::kits::AdRequest CreateAdRequest() const;

    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const engine::kits::Reward& reward);
    void HandleRewardedAdClosed();
};

}  // namespace zintaro
