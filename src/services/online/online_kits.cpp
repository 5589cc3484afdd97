// The online kits' calls: the local kit's behaviour, and the session told what the service should know.
#include "services/online/online_kits.h"

#include "common/board_screen.h"
#include "common/object_names.h"
#include "platform/engine.h"
#include "platform/kits/kit_config.h"
#include "services/online/online_session.h"

namespace zintaro::online {

namespace kits = engine::kits;

void OnlineGames::authenticate(std::function<void(bool)> done) {
    // Signed in locally only once the service has said yes, so that an unreachable service refuses
    // everything the way an unavailable one does.
    session_.signIn([this, done = std::move(done)](bool accepted) mutable {
        if (accepted) {
            local_.authenticate(std::move(done));
        } else if (done) {
            done(false);
        }
    });
}

void OnlineGames::reportProgress(std::string_view id, double percent, std::function<void(bool)> done) {
    const std::vector<std::string> ids = kits::config::list(kits::config::kAchievements);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        if (ids[i] == id && slot >= kFirstReportedSlot && session_.signedIn()) session_.queueAchievement(slot, percent);
    }
    local_.reportProgress(id, percent, std::move(done));
}

void OnlineGames::showLeaderboard() {
    if (engine::GameObject* o = engine::World::current().find(names::kOnlineBoard))
        if (BoardScreen* screen = o->get<BoardScreen>()) return screen->openBoard();
    local_.showLeaderboard();
}

void OnlineAttribution::trackAppLaunch() {
    local_.trackAppLaunch();
    session_.queueEvent("launch", "");
}

void OnlineAttribution::trackEvent(std::string_view name, std::string_view value) {
    local_.trackEvent(name, value);
    session_.queueEvent(std::string(name), std::string(value));
}

void OnlineAnalytics::initialize() {
    local_.initialize();
    session_.queueEvent("analytics_start", "");
}

}  // namespace zintaro::online
