// The local games service: one local player, achievements and leaderboards kept in the data directory.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/kits/games_kit.h"
#include "platform/kits/kit_switches.h"

namespace engine::kits {

class LocalGamesKit : public GamesKit {
public:
    struct Registration {
        std::vector<std::string> achievements;
        // The name each achievement is kept under in the data file, at the same index; the file
        // never holds an identifier of the service. Missing names read "achievement<N>", N from 1.
        std::vector<std::string> storedNames;
        std::vector<std::string> leaderboards;
    };
    // Reads what an earlier launch stored in `dataFile`.
    LocalGamesKit(Registration registration, const Switches& switches, std::filesystem::path dataFile);

    void authenticate(std::function<void(bool)> done) override;
    bool isAuthenticated() const override { return signedIn_; }
    std::string playerName() const override;
    void loadAchievements(std::function<void(std::vector<AchievementProgress>)> done) override;
    void reportProgress(std::string_view id, double percent, std::function<void(bool)> done) override;
    void reportScore(std::int64_t score, std::string_view leaderboard) override;
    void showAchievements() override;
    void showLeaderboard() override;
    GamesScreen openScreen() const override { return screen_; }
    void closeScreen() override;
    std::vector<AchievementProgress> achievements() const override;
    std::vector<std::string> leaderboards() const override { return registration_.leaderboards; }
    std::vector<ScoreEntry> topScores(std::string_view leaderboard, int count) const override;

    // Scores kept per leaderboard.
    static constexpr std::size_t kScoresKept = 10;

private:
    bool registeredAchievement(std::string_view id) const;
    bool registeredLeaderboard(std::string_view id) const;
    void load();
    void save() const;
    std::string storedName(std::size_t index) const;
    // Moves a bad data file aside under a name no earlier bad file has; the name, or empty on failure.
    std::string setAside() const;

    Registration registration_;
    Switches switches_;
    std::filesystem::path dataFile_;
    bool signedIn_ = false;
    GamesScreen screen_ = GamesScreen::None;
    std::map<std::string, double, std::less<>> progress_;
    std::map<std::string, std::vector<ScoreEntry>, std::less<>> scores_;
    // Answers still on their way are dropped when the kit is replaced.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine::kits
