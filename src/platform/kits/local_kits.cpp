// The local attribution, analytics, social and mediation kits, and the accessors of every kit.
#include "platform/kits/local_kits.h"

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/core/world_state.h"
#include "platform/device/device.h"
#include "platform/kits/ads_kit.h"
#include "platform/kits/analytics_kit.h"
#include "platform/kits/attribution_kit.h"
#include "platform/kits/attribution_receiver.h"
#include "platform/kits/games_kit.h"
#include "platform/kits/kit_config.h"
#include "platform/kits/kit_support.h"
#include "platform/kits/kit_switches.h"
#include "platform/kits/local_ads_kit.h"
#include "platform/kits/local_games_kit.h"
#include "platform/kits/mediation_kit.h"
#include "platform/kits/social_kit.h"

namespace engine::kits {

namespace {

// Records every call; keys and identifiers are kept, never recorded.
class LocalAttribution : public AttributionKit {
public:
    explicit LocalAttribution(const Switches& s) : delayFrames_(s.attributionDelayFrames) {}
    void setDevKey(std::string_view key) override {
        devKey_ = std::string(key);
        recordCall("attribution", "set_dev_key");
    }
    void setAppId(std::string_view appId) override {
        appId_ = std::string(appId);
        recordCall("attribution", "set_app_id");
    }
    void setIsDebug(bool debug) override { recordCall("attribution", "set_debug", {debug ? "true" : "false"}); }
    // The arguments are copied because the answer outlives the call. The receiver is looked up by
    // name only when the answer runs, so it may be created after the request, and one destroyed in
    // the meantime is simply not found.
    void getConversionData(std::string_view receiver, std::string_view ok, std::string_view fail) override {
        recordCall("attribution", "conversion_data", {std::string(receiver), std::string(ok), std::string(fail)});
        answerLater(delayFrames_, alive_,
                    [this, receiver = std::string(receiver), ok = std::string(ok), fail = std::string(fail)] {
                        GameObject* object = World::current().find(receiver);
                        // An object without an AttributionReceiver counts the same as no object:
                        // the answer is recorded as undelivered and neither callback name is used.
                        AttributionReceiver* target = object ? object->get<AttributionReceiver>() : nullptr;
                        if (!target) {
                            recordCall("attribution", "conversion_data_undelivered", {receiver});
                            return;
                        }
                        // Tested at delivery, so a key or application id set after the request but
                        // before its answer still leads to the success callback.
                        if (devKey_.empty() || appId_.empty()) {
                            target->receive(fail, "the developer key and the application id must be set first");
                        } else {
                            target->receive(ok, R"({"af_status":"Organic","af_message":"local install"})");
                        }
                    });
    }
    void trackAppLaunch() override { recordCall("attribution", "launch"); }
    void trackEvent(std::string_view name, std::string_view value) override {
        recordCall("attribution", "event", {std::string(name), std::string(value)});
    }

private:
    int delayFrames_;
    std::string devKey_;
    std::string appId_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class LocalAnalytics : public AnalyticsKit {
public:
    // Takes effect at once, unlike LocalSocial::init(): isInitialized() is true as soon as this
    // returns. Calling it again only adds a record.
    void initialize() override {
        initialized_ = true;
        recordCall("analytics", "initialize");
    }
    bool isInitialized() const override { return initialized_; }

private:
    bool initialized_ = false;
};

class LocalSocial : public SocialKit {
public:
    explicit LocalSocial(const Switches& s) : delayFrames_(s.socialInitDelayFrames) {}
    bool isInitialized() const override { return initialized_; }
    void init(std::function<void()> onInitComplete) override {
        recordCall("social", "init");
        // With a negative delay the request is recorded, but isInitialized() stays false and the
        // callback is never called. A delay of 0 still goes through answerLater().
        if (delayFrames_ < 0) return;  // an initialisation that never completes
        // The flag is set before the callback runs, so code inside the callback already sees
        // isInitialized() return true. Each init() call gets its own answer, even after an earlier
        // one has completed.
        answerLater(delayFrames_, alive_, [this, done = std::move(onInitComplete)] {
            initialized_ = true;
            recordCall("social", "init_complete");
            if (done) done();
        });
    }
    void activateApp() override { recordCall("social", "activate"); }

private:
    int delayFrames_;
    bool initialized_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Keeps no state and enforces no order: a resume without a pause, or a prepare before the start,
// is just recorded.
class LocalMediationAgent : public MediationAgent {
public:
    void start() override { recordCall("mediation", "start"); }
    // The application key and the user id are identifiers: kept out of the record.
    void prepareRewardedVideo(std::string_view, std::string_view) override {
        recordCall("mediation", "prepare_rewarded_video");
    }
    void onPause() override { recordCall("mediation", "pause"); }
    void onResume() override { recordCall("mediation", "resume"); }
};

class LocalMediation : public MediationKit {
public:
    explicit LocalMediation(const Switches& s) : hasAgent_(!s.mediationNoAgent) {}
    // The agent is a member of the kit, so the pointer is good only as long as this kit lives and
    // must be fetched again after the local kits restart.
    MediationAgent* agent() override { return hasAgent_ ? &agent_ : nullptr; }

private:
    bool hasAgent_;
    LocalMediationAgent agent_;
};

// Everything made by one start, replaced or dropped as a whole, so kits built from different
// switch readings are not mixed.
struct LocalKits {
    Switches switches;
    std::unique_ptr<LocalGamesKit> games;
    std::unique_ptr<LocalAdsKit> ads;
    std::unique_ptr<LocalMediation> mediation;
    std::unique_ptr<LocalAttribution> attribution;
    std::unique_ptr<LocalAnalytics> analytics;
    std::unique_ptr<LocalSocial> social;
};

// A world's kits: the local ones, made at their first use, and any installed in their place.
struct WorldKits : WorldState::Part {
    // Null before the first use and again after stopLocalKits(); started() fills it when needed.
    std::unique_ptr<LocalKits> local;
    // The installed pointers are not owned: nothing here deletes them, so whoever installs a kit
    // must keep it alive until another pointer or nullptr takes its place.
    GamesKit* installedGames = nullptr;
    AdsKit* installedAds = nullptr;
    MediationKit* installedMediation = nullptr;
    AttributionKit* installedAttribution = nullptr;
    AnalyticsKit* installedAnalytics = nullptr;
    SocialKit* installedSocial = nullptr;
};
const WorldState::Registration<WorldKits> kKitsPart;

// Looks up the current world state on every call, so after a change of world the accessors work
// with that world's kits.
WorldKits& kits() { return WorldState::current().part<WorldKits>(); }

// The local set is still null while startLocalKits() runs from here. Code reached from that
// function must therefore not call switches() or an accessor that falls back to a local kit, or it
// would start the kits again from within.
LocalKits& started() {
    WorldKits& k = kits();
    if (!k.local) startLocalKits();
    return *k.local;
}

}  // namespace

// The new set is built aside and stored only in the last step, so the earlier kits stay in place
// until then and are destroyed by that assignment. References to them obtained before the restart
// are no longer valid afterwards.
void startLocalKits() {
    auto made = std::make_unique<LocalKits>();
    made->switches = readSwitches();
    LocalGamesKit::Registration registration;
    registration.achievements = config::list(config::kAchievements);
    // The data file names the issued achievements by their slots; the others are the game's own names.
    for (std::size_t slot = 1; slot <= registration.achievements.size(); ++slot)
        registration.storedNames.push_back("slot" + std::to_string(slot));
    // Both lists grow together so that each index keeps its pair: two issued achievements and
    // another called "first_win" give the stored names "slot1", "slot2", "first_win". The name is
    // copied before the move, which may leave the string empty. This has to follow the slot loop,
    // which would otherwise number these achievements too.
    for (std::string& id : config::list(config::kOtherAchievements)) {
        registration.storedNames.push_back(id);
        registration.achievements.push_back(std::move(id));
    }
    registration.leaderboards = config::list(config::kLeaderboards);
    made->games = std::make_unique<LocalGamesKit>(std::move(registration), made->switches,
                                                  device::dataDirectory() / "games_service.json");
    made->ads = std::make_unique<LocalAdsKit>(made->switches);
    made->mediation = std::make_unique<LocalMediation>(made->switches);
    made->attribution = std::make_unique<LocalAttribution>(made->switches);
    made->analytics = std::make_unique<LocalAnalytics>();
    made->social = std::make_unique<LocalSocial>(made->switches);
    kits().local = std::move(made);
}

// Also drops pending answers, as their alive_ tokens go with the kits. Installed kits are not
// touched.
void stopLocalKits() { kits().local.reset(); }

// Starts the local kits if needed, even when every kit interface has an installed replacement. The
// reference lasts until the next start or stop.
const Switches& switches() { return started().switches; }

// Only the chosen side is evaluated, so with a kit installed this call does not start the local
// ones. The other accessors work the same way, each deciding for its own interface; an installed
// games kit leaves ads() on the local kit.
GamesKit& games() { return kits().installedGames ? *kits().installedGames : *started().games; }
// Installing neither starts nor stops the local kits. A local kit that is already running keeps
// its state behind the installed one and is served again after nullptr is installed.
void installGames(GamesKit* kit) { kits().installedGames = kit; }
AdsKit& ads() { return kits().installedAds ? *kits().installedAds : *started().ads; }
void installAds(AdsKit* kit) { kits().installedAds = kit; }
MediationKit& mediation() { return kits().installedMediation ? *kits().installedMediation : *started().mediation; }
void installMediation(MediationKit* kit) { kits().installedMediation = kit; }
AttributionKit& attribution() {
    return kits().installedAttribution ? *kits().installedAttribution : *started().attribution;
}
void installAttribution(AttributionKit* kit) { kits().installedAttribution = kit; }
AnalyticsKit& analytics() { return kits().installedAnalytics ? *kits().installedAnalytics : *started().analytics; }
void installAnalytics(AnalyticsKit* kit) { kits().installedAnalytics = kit; }
SocialKit& social() { return kits().installedSocial ? *kits().installedSocial : *started().social; }
void installSocial(SocialKit* kit) { kits().installedSocial = kit; }

}  // namespace engine::kits
