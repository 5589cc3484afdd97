// The online games, attribution and analytics kits: the local kits' answers and screens, with what the
// online service should know sent to it through the session.
#pragma once

#include "platform/kits/analytics_kit.h"
#include "platform/kits/attribution_kit.h"
#include "platform/kits/games_kit.h"

namespace zintaro::online {

class OnlineSession;

// Sign-in is the service's: a service that cannot be reached refuses it, as an unavailable games service
// does, and the local kit, never signed in, then refuses every report too. Achievement progress of the
// slots the game reports (the characters) is queued for the service; the slots of distances follow the
// runs the service verified. Scores are never sent: the service ranks the runs it replayed.
class OnlineGames : public engine::kits::GamesKit {
public:
    OnlineGames(engine::kits::GamesKit& local, OnlineSession& session) : local_(local), session_(session) {}
    void authenticate(std::function<void(bool)> done) override;
    bool isAuthenticated() const override { return local_.isAuthenticated(); }
    std::string playerName() const override { return local_.playerName(); }
    void loadAchievements(std::function<void(std::vector<engine::kits::AchievementProgress>)> done) override {
        local_.loadAchievements(std::move(done));
    }
    void reportProgress(std::string_view id, double percent, std::function<void(bool)> done) override;
    void reportScore(std::int64_t score, std::string_view leaderboard) override {
        local_.reportScore(score, leaderboard);
    }
    void showAchievements() override { local_.showAchievements(); }
    // The game's own board screen when the scene has one, else the local kit's.
    void showLeaderboard() override;
    engine::kits::GamesScreen openScreen() const override { return local_.openScreen(); }
    void closeScreen() override { local_.closeScreen(); }
    std::vector<engine::kits::AchievementProgress> achievements() const override { return local_.achievements(); }
    std::vector<std::string> leaderboards() const override { return local_.leaderboards(); }
    std::vector<engine::kits::ScoreEntry> topScores(std::string_view board, int count) const override {
        return local_.topScores(board, count);
    }

    // The first slot the game itself reports to the service (the character slots, 19 to 22).
    static constexpr int kFirstReportedSlot = 19;

private:
    engine::kits::GamesKit& local_;
    OnlineSession& session_;
};

// Every call goes to the local kit as before; launches and events are also counted by the service.
class OnlineAttribution : public engine::kits::AttributionKit {
public:
    OnlineAttribution(engine::kits::AttributionKit& local, OnlineSession& session) : local_(local), session_(session) {}
    void setDevKey(std::string_view key) override { local_.setDevKey(key); }
    void setAppId(std::string_view appId) override { local_.setAppId(appId); }
    void setIsDebug(bool debug) override { local_.setIsDebug(debug); }
    void getConversionData(std::string_view receiver, std::string_view ok, std::string_view fail) override {
        local_.getConversionData(receiver, ok, fail);
    }
    void trackAppLaunch() override;
    void trackEvent(std::string_view name, std::string_view value) override;

private:
    engine::kits::AttributionKit& local_;
    OnlineSession& session_;
};

class OnlineAnalytics : public engine::kits::AnalyticsKit {
public:
    OnlineAnalytics(engine::kits::AnalyticsKit& local, OnlineSession& session) : local_(local), session_(session) {}
    void initialize() override;
    bool isInitialized() const override { return local_.isInitialized(); }

private:
    engine::kits::AnalyticsKit& local_;
    OnlineSession& session_;
};

}  // namespace zintaro::online
