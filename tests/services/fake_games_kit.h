// A games service that notes every report and answers on the next frame, as a real one would.
#pragma once

#include <vector>

#include "platform/kits/games_kit.h"
#include "platform/kits/kit_support.h"

namespace services_test {

// Requests are recorded at once and answered a frame later. Results are read when the answer is
// delivered, so a test can still change signInResult or list after the request.
class FakeGamesKit : public engine::kits::GamesKit {
public:
    bool signInResult = true;
    std::vector<engine::kits::AchievementProgress> list;
    std::vector<std::string> reported;  // identifiers, in the order reported
    std::vector<std::int64_t> scores;
    int loads = 0;

    void authenticate(std::function<void(bool)> done) override {
        engine::kits::answerLater(1, alive_, [this, done] { done(signInResult); });
    }
    // Follows signInResult directly, so it is true by default even before authenticate has
    // answered.
    bool isAuthenticated() const override { return signInResult; }
    std::string playerName() const override { return "fake"; }
    void loadAchievements(std::function<void(std::vector<engine::kits::AchievementProgress>)> done) override {
        ++loads;
        engine::kits::answerLater(1, alive_, [this, done] { done(list); });
    }
    void reportProgress(std::string_view id, double, std::function<void(bool)> done) override {
        // Copied into an owned string, since the view may not outlive the call. The percentage is
        // dropped, so tests can check which achievements were reported but not how far. The caller
        // may pass an empty callback, hence the check before answering.
        reported.emplace_back(id);
        engine::kits::answerLater(1, alive_, [done] {
            if (done) done(true);
        });
    }
    void reportScore(std::int64_t score, std::string_view) override { scores.push_back(score); }
    void showAchievements() override {}
    void showLeaderboard() override {}
    engine::kits::GamesScreen openScreen() const override { return engine::kits::GamesScreen::None; }
    void closeScreen() override {}
    std::vector<engine::kits::AchievementProgress> achievements() const override { return list; }
    std::vector<std::string> leaderboards() const override { return {"Ranking"}; }
    std::vector<engine::kits::ScoreEntry> topScores(std::string_view, int) const override { return {}; }

private:
    // Handed to answerLater with each callback and owned by the fake. The callbacks that capture
    // this would dangle if they ran after the fake was destroyed.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace services_test
