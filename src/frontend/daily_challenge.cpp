// Starting today's challenge: GET /v1/daily for the day's best run, its file for the ghost, then a run
// token of the day's seed; the run scene follows.
#include "frontend/daily_challenge.h"

#include <nlohmann/json.hpp>

#include "common/stored_keys.h"
#include "frontend/online_board.h"
#include "services/online/online_json.h"
#include "services/online/online_orders.h"
#include "services/online/online_session.h"

namespace zintaro {

namespace {

using engine::network::HttpResponse;
using json = nlohmann::json;

// The one text for every failed exchange: a status other than 200, a body that is no JSON object,
// or a run token that could not be had.
std::string unreachable() {
    return onlineText("dailyOfflineText", "Today's challenge needs the game's server, which cannot be reached now");
}

void armAndPlay(online::OnlineSession& session, const std::function<void(const std::string&)>& problem) {
    session.startDaily([problem](bool ok) {
        if (!ok) return problem(unreachable());
        // Cleared before the scene loads: a 1 left by the previous run would mark this run's
        // metres as already added to the total.
        engine::settings::setInt(keys::kAlreadyAddedMeters, 0);
        engine::scene::load("gameplay");
    });
}

}  // namespace

// Returns before the answers arrive. `problem` may be called at once (no service, or online
// switched off) or later from an answer, so a caller must have its state ready before calling.
void startDailyChallenge(std::function<void(const std::string&)> problem) {
    online::OnlineSession* session = online::OnlineSession::current();
    if (!session) {
        engine::log::info("online: today's challenge needs the online service; the game plays on");
        return problem(onlineText("dailyNeedsServerText", "Today's challenge needs the game's server"));
    }
    if (engine::settings::getInt(keys::kOnlineOff) == 1)
        return problem(onlineText("onlineSwitchedOffText", "Online is switched off in the settings"));
    session->ask("GET", "/v1/daily", "", [session, problem](const HttpResponse& r) {
        // With exceptions off, a malformed body gives a discarded value, which fails the is_object
        // test below instead of throwing.
        const json doc = json::parse(r.body, nullptr, false);
        if (r.status != 200 || !doc.is_object()) return problem(unreachable());
        const std::int64_t run = online::jsonInteger(online::jsonField(doc, "best"), "run");
        if (run <= 0) return armAndPlay(*session, problem);
        // The day's best so far is the ghost to race; without its file the challenge is played all the same.
        const json& board = online::jsonField(doc, "board");
        const std::string who = board.is_array() && !board.empty() ? online::jsonText(board[0], "name") : "";
        session->ask("GET", "/v1/runs/" + std::to_string(run) + "/file", "",
                     [session, problem, who](const HttpResponse& file) {
                         // Set before the token is asked for, so the ghost is in place when the
                         // run scene loads.
                         if (file.status == 200) online::setRacedRun({file.body, who, 1, true});
                         armAndPlay(*session, problem);
                     });
    });
}

// `starting` goes up before the call because a refusal can come back inside it; set afterwards, it
// would stay true and block every later press. Only a failure lowers it, as success leaves the
// scene.
void DailyChallenge::Jugar() {
    if (starting) return;
    starting = true;
    // The answer may come after this component is gone. `alive_` dies with it, so the expired
    // check must come before any use of `this`.
    std::weak_ptr<int> alive = alive_;
    startDailyChallenge([this, alive](const std::string& why) {
        if (alive.expired()) return;
        starting = false;
        messageLeft = kMessageSeconds;
        if (message) message->text = why;
    });
}

void DailyChallenge::onFrame() {
    if (messageLeft <= 0.0f) return;
    // Unscaled time, so the message lasts its four seconds whatever the game's time scale.
    messageLeft -= engine::time::unscaledDeltaTime();
    if (messageLeft <= 0.0f && message) message->text.clear();
}

void DailyChallenge::listFields(engine::Fields& f) const {
    f.add("message", message);
    f.add("starting", starting);
}

void DailyChallenge::listOperations(engine::Operations& ops) {
    ops.add("Jugar", [this] { Jugar(); });
}

}  // namespace zintaro
