// The games service as the game calls it: sign-in, achievements, leaderboards and the service's screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::kits {

struct AchievementProgress {
    std::string id;
    double percentCompleted = 0.0;
    bool completed = false;
};

struct ScoreEntry {
    std::string player;
    std::int64_t value = 0;
};

// Which of the service's own screens is open over the game (a window draws it; headless it is a state).
enum class GamesScreen { None, Achievements, Leaderboard };

class GamesKit {
public:
    virtual ~GamesKit() = default;

    // Every answer arrives on the main thread on a later frame.
    virtual void authenticate(std::function<void(bool signedIn)> done) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual std::string playerName() const = 0;
    // The game's achievements as the service knows them, with the player's progress.
    virtual void loadAchievements(std::function<void(std::vector<AchievementProgress>)> done) = 0;
    // Progress never goes down; `done` receives whether the report was accepted.
    virtual void reportProgress(std::string_view id, double percent, std::function<void(bool accepted)> done) = 0;
    virtual void reportScore(std::int64_t score, std::string_view leaderboard) = 0;

    virtual void showAchievements() = 0;
    virtual void showLeaderboard() = 0;
    virtual GamesScreen openScreen() const = 0;
    virtual void closeScreen() = 0;

    // What the screens show, read at once.
    virtual std::vector<AchievementProgress> achievements() const = 0;
    virtual std::vector<std::string> leaderboards() const = 0;
    // Best first.
    virtual std::vector<ScoreEntry> topScores(std::string_view leaderboard, int count) const = 0;
};

// The kit in use: the local games service unless another is installed (nullptr goes back to it).
GamesKit& games();
void installGames(GamesKit* kit);

}  // namespace engine::kits
