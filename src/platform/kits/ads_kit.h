// The advertising kit as the game calls it: rewarded videos with six events, and interstitials.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::kits {

// An ad request: no targeting and no keywords, which is all the game asks for.
struct AdRequest {};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// Handlers run on the main thread on a later frame than the call that caused them. Dropping an ad
// cancels the events it still had on their way, so a handler may replace the ad that calls it.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const std::string& message)> onAdFailedToShow;
    std::function<void(const Reward&)> onUserEarnedReward;
    std::function<void()> onAdClosed;

    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // "loading", "loaded", "failed", "showing" or "shown" (for dumps).
    virtual const char* state() const = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual const char* state() const = 0;
};

// The ad on screen, for a window to draw; headless the kit runs it on the frames' real time.
struct AdScreen {
    enum class Kind { None, RewardedVideo, Interstitial };
    Kind kind = Kind::None;
    double totalSeconds = 0.0;
    double remainingSeconds = 0.0;
    bool open() const { return kind != Kind::None; }
};

class AdsKit {
public:
    virtual ~AdsKit() = default;
    virtual void initialize(std::string_view appId) = 0;
    virtual std::unique_ptr<RewardedAd> createRewardedAd(std::string_view unitId) = 0;
    virtual std::unique_ptr<InterstitialAd> createInterstitial(std::string_view unitId) = 0;
    virtual AdRequest buildRequest() const { return AdRequest{}; }

    virtual AdScreen screen() const = 0;
    // The player closes the ad on screen; a rewarded video closed before its end earns nothing.
    virtual void closeScreen() = 0;
};

// The kit in use: the local advertising kit unless another is installed (nullptr goes back to it).
AdsKit& ads();
void installAds(AdsKit* kit);

}  // namespace engine::kits
