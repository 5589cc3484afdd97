// The local advertising kit: ads that load on later frames and play for a few seconds of real time.
#pragma once

#include <memory>

#include "platform/kits/ads_kit.h"
#include "platform/kits/kit_switches.h"

namespace engine::kits {

class LocalAdsKit : public AdsKit {
public:
    explicit LocalAdsKit(const Switches& switches);
    ~LocalAdsKit() override;

    void initialize(std::string_view appId) override;
    std::unique_ptr<RewardedAd> createRewardedAd(std::string_view unitId) override;
    std::unique_ptr<InterstitialAd> createInterstitial(std::string_view unitId) override;
    AdScreen screen() const override;
    void closeScreen() override;

    // What the ads share with the kit; public for the ad classes in the same file.
    struct Playing;
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine::kits
