// Carrying out the launch's order: today's challenge as its button starts it, or a board entry's run
// fetched by its id and raced as a ghost or watched.
#include "replay/online_launch.h"

#include "common/stored_keys.h"
#include "frontend/daily_challenge.h"
#include "replay/run_record.h"
#include "replay/watch_run.h"
#include "services/online/online_orders.h"
#include "services/online/online_session.h"
#include "services/online/online_status.h"

namespace zintaro {

// Polls the pending launch order every frame and acts on it once the first launch's note is read
// and the service has answered. Until then the order stays where it is; taking it first means it
// is carried out a single time. A daily order goes to the challenge, any other to fetchRun, whose
// answer arrives later in a callback. Callbacks may outlive this component, so they hold a weak
// pointer to alive_ and write state only while it has not expired.
void OnlineLaunch::onFrame() {
    using Kind = online::LaunchOrder::Kind;
    if (online::launchOrder().kind == Kind::None) return;
    online::OnlineSession* session = online::OnlineSession::current();
    if (!session) {
        // Taken and dropped, or this branch would log its message again on every later frame.
        online::takeLaunchOrder();
        state = "no service";
        engine::log::info("online: --daily, --race and --watch need the online service (--server); the game plays on");
        return;
    }
    // The note first, then an answer of the service (its sign-in, or that it cannot be reached).
    const online::OnlineStatus* status = online::findOnlineStatus();
    // Being offline also ends the wait: the order then goes ahead and its own failure callback
    // reports the reason.
    if (!online::OnlineSession::noticeRead() || !status || (!status->signedIn && !status->offline)) {
        state = "waiting";
        return;
    }
    const online::LaunchOrder order = online::takeLaunchOrder();
    state = "started";
    std::weak_ptr<int> alive = alive_;
    if (order.kind == Kind::Daily) {
        startDailyChallenge([this, alive](const std::string& why) {
            engine::log::info("online: today's challenge cannot start: " + why);
            if (!alive.expired()) state = why;
        });
        return;
    }
    fetchRun(order.run, order.kind == Kind::Race);
}

void OnlineLaunch::fetchRun(std::int64_t run, bool race) {
    std::weak_ptr<int> alive = alive_;
    online::OnlineSession::current()->ask(
        "GET", "/v1/runs/" + std::to_string(run) + "/file", "",
        [this, alive, run, race](const engine::network::HttpResponse& r) {
            if (r.status != 200) {
                engine::log::info("online: the board's run " + std::to_string(run) + " cannot be had (" +
                                  (r.answered() ? std::to_string(r.status) : r.error) + ")");
                if (!alive.expired()) state = "no run";
                return;
            }
            if (race) {
                // The body is handed on still packed; only the watching path below unpacks it
                // here.
                online::setRacedRun({r.body, "", 0});
                engine::log::info("online: racing the board's run " + std::to_string(run));
                // Written before the load, so that the run scene starts with this stored value at
                // zero.
                engine::settings::setInt(keys::kAlreadyAddedMeters, 0);
                engine::scene::load("gameplay");
                return;
            }
            // A run recorded by another program version fails here too, and ends as "no run" with
            // its reason logged.
            ParsedRun parsed = unpack(r.body, ZINTARO_VERSION);
            if (!parsed.run) {
                engine::log::info("online: the board's run cannot be watched (" + parsed.error + ")");
                if (!alive.expired()) state = "no run";
                return;
            }
            engine::log::info("online: watching the board's run " + std::to_string(run));
            beginWatching(*parsed.run);
        });
}

void OnlineLaunch::listFields(engine::Fields& f) const { f.add("state", state); }

}  // namespace zintaro
