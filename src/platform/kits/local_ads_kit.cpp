// The local advertising kit: loads on later frames, plays each ad for its seconds of real frame time.
#include "platform/kits/local_ads_kit.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "platform/core/time.h"
#include "platform/kits/kit_support.h"

namespace engine::kits {

namespace {
constexpr const char* kKit = "ads";
constexpr const char* kNoFill = "No fill";
constexpr const char* kNoUnit = "Missing ad unit id";
constexpr const char* kNotReady = "Ad not ready";
constexpr const char* kShowFailed = "Ad failed to show";
constexpr const char* kScreenBusy = "Another ad is showing";
const Reward kReward{"Reward", 1.0};

// Handlers are copied before they run: one may drop the ad (and so the handler itself).
template <class Handler, class... Args>
void fire(const Handler& handler, const Args&... args) {
    Handler copy = handler;
    if (copy) copy(args...);
}
}  // namespace

struct LocalAdsKit::Shared {
    Switches switches;
    AdScreen screen;
    bool closeRequested = false;
    const void* screenOwner = nullptr;
};

namespace {

using Shared = LocalAdsKit::Shared;

// One ad, rewarded or interstitial. Its pending answers hold a weak reference to `alive_`, so an ad
// that is dropped never hears from the kit again.
template <class Interface>
class LocalAd final : public Interface {
public:
    static constexpr bool kRewarded = std::is_same_v<Interface, RewardedAd>;

    LocalAd(std::shared_ptr<Shared> kit, bool hasUnitId) : kit_(std::move(kit)), hasUnitId_(hasUnitId) {}
    ~LocalAd() override {
        // An ad dropped while on screen takes its screen with it.
        if (kit_->screenOwner == this) {
            kit_->screen = AdScreen{};
            kit_->screenOwner = nullptr;
            kit_->closeRequested = false;
        }
    }

    void load(const AdRequest&) override {
        if (status_ == Status::Showing) return;
        status_ = Status::Loading;
        recordCall(kKit, op("load"));
        const Switches& s = kit_->switches;
        if (s.adsLoadDelayFrames < 0) return;  // a kit that never fills: the ad stays not ready
        const bool fails = s.adsFailLoad || !hasUnitId_;
        const std::string message = hasUnitId_ ? kNoFill : kNoUnit;
        answerLater(s.adsLoadDelayFrames, alive_, [this, fails, message] {
            if (status_ != Status::Loading) return;
            status_ = fails ? Status::Failed : Status::Loaded;
            if (fails) {
                recordCall(kKit, op("failed_to_load"), {message});
                if constexpr (kRewarded) fire(this->onAdFailedToLoad, message);
            } else {
                recordCall(kKit, op("loaded"));
                if constexpr (kRewarded) fire(this->onAdLoaded);
            }
        });
    }

    bool isLoaded() const override { return status_ == Status::Loaded; }

    void show() override {
        recordCall(kKit, op("show"));
        if (status_ != Status::Loaded || kit_->switches.adsFailShow) {
            const std::string message = status_ != Status::Loaded ? kNotReady : kShowFailed;
            if (status_ == Status::Loaded) status_ = Status::Failed;  // a failed show uses the ad up
            answerLater(1, alive_, [this, message] { failedToShow(message); });
            return;
        }
        status_ = Status::Showing;
        answerLater(1, alive_, [this] { open(); });
    }

    const char* state() const override {
        switch (status_) {
            case Status::New: return "new";
            case Status::Loading: return "loading";
            case Status::Loaded: return "loaded";
            case Status::Failed: return "failed";
            case Status::Showing: return "showing";
            case Status::Shown: return "shown";
        }
        return "new";
    }

private:
    enum class Status { New, Loading, Loaded, Failed, Showing, Shown };

    static std::string op(const char* what) { return std::string(kRewarded ? "rewarded_" : "interstitial_") + what; }

    void failedToShow(const std::string& message) {
        recordCall(kKit, op("failed_to_show"), {message});
        if constexpr (kRewarded) fire(this->onAdFailedToShow, message);
    }

    void open() {
        if (kit_->screen.open()) {
            status_ = Status::Failed;
            failedToShow(kScreenBusy);
            return;
        }
        const double seconds = kRewarded ? kit_->switches.videoSeconds : kit_->switches.interstitialSeconds;
        kit_->screen =
            AdScreen{kRewarded ? AdScreen::Kind::RewardedVideo : AdScreen::Kind::Interstitial, seconds, seconds};
        kit_->screenOwner = this;
        kit_->closeRequested = false;
        recordCall(kKit, op("opening"));
        const std::weak_ptr<void> alive = alive_;
        if constexpr (kRewarded) fire(this->onAdOpening);
        if (!alive.expired()) tickNextFrame();
    }

    // Real time, not game time: the run holds its time scale at 0 while the player watches.
    void tickNextFrame() {
        answerLater(1, alive_, [this] {
            AdScreen& screen = kit_->screen;
            screen.remainingSeconds = std::max(0.0, screen.remainingSeconds - time::unscaledDeltaTime());
            const bool closedEarly = kit_->closeRequested;
            if (!closedEarly && screen.remainingSeconds > 0.0) {
                tickNextFrame();
                return;
            }
            finish(!closedEarly);
        });
    }

    void finish(bool watchedToEnd) {
        kit_->screen = AdScreen{};
        kit_->screenOwner = nullptr;
        kit_->closeRequested = false;
        status_ = Status::Shown;
        const std::weak_ptr<void> alive = alive_;
        if constexpr (kRewarded) {
            if (watchedToEnd) {
                char amount[32];
                std::snprintf(amount, sizeof amount, "%g", kReward.amount);
                recordCall(kKit, op("reward"), {kReward.type, amount});
                fire(this->onUserEarnedReward, kReward);
                if (alive.expired()) return;
            }
        }
        recordCall(kKit, op("closed"));
        if constexpr (kRewarded) fire(this->onAdClosed);
    }

    std::shared_ptr<Shared> kit_;
    bool hasUnitId_;
    Status status_ = Status::New;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

LocalAdsKit::LocalAdsKit(const Switches& switches) : shared_(std::make_shared<Shared>()) {
    shared_->switches = switches;
}

LocalAdsKit::~LocalAdsKit() = default;

void LocalAdsKit::initialize(std::string_view) {
    // The application id is configuration and stays out of the record.
    recordCall(kKit, "initialize");
}

std::unique_ptr<RewardedAd> LocalAdsKit::createRewardedAd(std::string_view unitId) {
    return std::make_unique<LocalAd<RewardedAd>>(shared_, !unitId.empty());
}

std::unique_ptr<InterstitialAd> LocalAdsKit::createInterstitial(std::string_view unitId) {
    return std::make_unique<LocalAd<InterstitialAd>>(shared_, !unitId.empty());
}

AdScreen LocalAdsKit::screen() const { return shared_->screen; }

void LocalAdsKit::closeScreen() {
    // Takes effect on the ad's next frame, like every other answer of the kit.
    if (shared_->screen.open()) shared_->closeRequested = true;
}

}  // namespace engine::kits
