// The online session: one request at a time, each answer handled between frames, everything that must
// reach the service kept in the data folder until it has.
#include "services/online/online_session.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>

#include "common/stored_keys.h"
#include "platform/core/world_state.h"
#include "platform/engine.h"
#include "platform/kits/analytics_kit.h"
#include "platform/kits/attribution_kit.h"
#include "platform/kits/games_kit.h"
#include "platform/kits/kit_support.h"
#include "services/online/online_deletion.h"
#include "services/online/online_json.h"
#include "services/online/online_kits.h"
#include "services/online/online_run_seed.h"
#include "services/online/online_status.h"
#include "services/online/private_file.h"

namespace zintaro::online {

namespace {

using json = nlohmann::json;
using engine::network::HttpResponse;

// Talks to the games service with one request in flight at a time, and keeps run tokens, runs,
// achievements and a pending deletion on disk so that they outlast the process. tick picks the
// next piece of work in a fixed order, and the send methods hand it to request or, for a deletion,
// straight to the HTTP client. The answer frees the line, runs its handler and publishes the
// status; a failed handler calls backOff, which delays the next due tick. The front ticket's seed
// is the one the next run plays, so changes to tickets_ are followed by armNextRunSeed.
constexpr double kSecondsPerStep = 0.02;
// Caps only the session's own doubling wait; a longer Retry-After from the service still wins in
// backOff.
constexpr double kLongestBackoffSeconds = 60.0;
constexpr double kPollSeconds = 0.5;

// Wall-clock time in whole seconds, because ticket times are saved and compared in later launches.
// The steady clock used for backoff and polling means nothing after a restart.
double now() { return static_cast<double>(std::time(nullptr)); }

// The player switched the online service off in the settings: nothing at all is sent.
bool switchedOff() { return engine::settings::getInt(zintaro::keys::kOnlineOff) == 1; }

// Run bodies are raw bytes, and the JSON library throws when it dumps a string that is not valid
// UTF-8, so they are stored as hex. Byte 0xAF becomes "af": the high half, 10, picks 'a' and the
// low half, 15, picks 'f'.
std::string hexOf(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Without the cast a byte above 127 could be negative where char is signed, and would
        // index before the digits.
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The inverse of hexOf, for the lower-case digits it writes. A last digit without a partner is
// dropped: "abc" gives the single byte 0xab.
std::string bytesOf(const std::string& hex) {
    std::string out;
    auto value = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>((value(hex[i]) << 4) | value(hex[i + 1]));
    return out;
}

// FNV-1a of the body: one queue entry per run (the service itself knows a run again by its SHA-256).
std::string keyOf(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    std::string key(16, '0');
    // Fills from the right, four bits at a time, so the key has 16 digits with leading zeros: a
    // value of 0x1f ends in "001f".
    for (int i = 15; i >= 0; --i, h >>= 4) key[static_cast<std::size_t>(i)] = "0123456789abcdef"[h & 15];
    return key;
}

// With exceptions turned off, a body that is not JSON gives a discarded value instead of a throw;
// handlers test is_object() before they read from it.
json parsed(const HttpResponse& r) { return json::parse(r.body, nullptr, false); }

// A refusal the service will give again, whatever the time: sending again would not help.
bool refusedForGood(const HttpResponse& r) { return r.status >= 400 && r.status < 500 && r.status != 429; }

// A plain pointer that does not own the session: the constructor sets it and the destructor clears
// it, so current() gives null outside that span.
struct CurrentSession : engine::WorldState::Part {
    OnlineSession* session = nullptr;
};
const engine::WorldState::Registration<CurrentSession> kCurrentSessionPart;

}  // namespace

OnlineSession* OnlineSession::current() { return engine::WorldState::current().part<CurrentSession>().session; }

bool OnlineSession::noticeRead() { return engine::settings::getInt(zintaro::keys::kOnlineNotice) == 1; }

OnlineSession::OnlineSession(engine::World& world, std::string server, std::filesystem::path dataDir)
    : world_(world),
      server_(std::move(server)),
      dataDir_(std::move(dataDir)),
      http_(std::make_unique<engine::network::HttpClient>(world)) {
    // The kits, the session pointer and the status belong to the current world, so world_ has to
    // be entered before they are touched.
    const engine::World::Entered here(world_);
    // Each online kit is handed the kit in place at that moment, so all three are built before the
    // install calls below replace them.
    games_ = std::make_unique<OnlineGames>(engine::kits::games(), *this);
    attribution_ = std::make_unique<OnlineAttribution>(engine::kits::attribution(), *this);
    analytics_ = std::make_unique<OnlineAnalytics>(engine::kits::analytics(), *this);
    engine::kits::installGames(games_.get());
    engine::kits::installAttribution(attribution_.get());
    engine::kits::installAnalytics(analytics_.get());
    engine::WorldState::current().part<CurrentSession>().session = this;
    // Comes last because it arms the seed and publishes the status from what it reads.
    load();
    engine::log::info("online: the games service is " + server_);
}

OnlineSession::~OnlineSession() {
    // The client goes first, so no answer arrives while the rest is being taken down.
    http_.reset();
    const engine::World::Entered here(world_);
    engine::WorldState::current().part<CurrentSession>().session = nullptr;
    setNextRunSeed(std::nullopt);
    // The kits are uninstalled here, before the members that own them are destroyed, so the world
    // is not left pointing at freed objects.
    engine::kits::installGames(nullptr);
    engine::kits::installAttribution(nullptr);
    engine::kits::installAnalytics(nullptr);
}

void OnlineSession::load() {
    if (const auto text = readPrivateFile(dataDir_ / kInstallFile)) {
        // Damaged text parses to a discarded value, which fails is_object(), so a broken file
        // counts as no file and the install registers again.
        const json doc = json::parse(*text, nullptr, false);
        // A token belongs to the service that gave it.
        if (doc.is_object() && doc.value("server", "") == server_ && doc.value("token", "").size() == 64) {
            token_ = doc.value("token", "");
            install_ = doc.value("install", std::int64_t{0});
        }
    }
    if (const auto text = readPrivateFile(dataDir_ / kQueueFile)) {
        const json doc = json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.value("server", "") == server_) {
            for (const json& t : doc.value("tickets", json::array()))
                if (t.is_object())
                    tickets_.push_back(
                        {t.value("token", ""), t.value("seed", std::uint32_t{0}), t.value("issued", 0.0)});
            for (const json& r : doc.value("runs", json::array())) {
                if (!r.is_object()) continue;
                QueuedRun run;
                run.body = bytesOf(r.value("body", ""));
                // The key is not stored; it is worked out again from the body, so it matches what
                // queueRun computes for the same bytes.
                run.key = keyOf(run.body);
                run.ticket = r.value("ticket", "");
                run.notBefore = r.value("not_before", 0.0);
                // An id other than 0 means an earlier launch already got the run accepted, so this
                // launch polls for its verdict instead of sending it again.
                run.id = r.value("id", std::int64_t{0});
                // An entry without a body or a ticket could not be sent, so it is left out.
                if (!run.body.empty() && !run.ticket.empty()) runs_.push_back(std::move(run));
            }
            // A deletion asked for in an earlier launch is carried on until the service confirms
            // it.
            deletionPending_ = doc.value("delete", false);
            for (const json& a : doc.value("achievements", json::array()))
                if (a.is_object()) achievements_.emplace_back(a.value("slot", 0), a.value("percent", 0.0));
        } else if (doc.is_object()) {
            engine::log::info("online: the queue kept for another service is left as it is");
        }
    }
    if (!runs_.empty())
        engine::log::info("online: " + std::to_string(runs_.size()) +
                          " run(s) kept from an earlier launch wait to be sent");
    armNextRunSeed();
    publish();
}

// The server's address is stored beside the token, so that load can turn down a token from another
// service.
void OnlineSession::saveInstall() {
    const json doc = {{"server", server_}, {"install", install_}, {"token", token_}};
    if (!writePrivateFile(dataDir_ / kInstallFile, doc.dump()))
        engine::log::warning("online: cannot write " + std::string(kInstallFile));
}

// Rewrites the whole queue after a change. Events and asks are not part of it and end with the
// process. After a failed write the queue lives on in memory, and the next save writes all of it
// again.
void OnlineSession::saveQueue() {
    json tickets = json::array();
    for (const Ticket& t : tickets_) tickets.push_back({{"token", t.token}, {"seed", t.seed}, {"issued", t.issuedAt}});
    json runs = json::array();
    for (const QueuedRun& r : runs_)
        runs.push_back({{"body", hexOf(r.body)}, {"ticket", r.ticket}, {"not_before", r.notBefore}, {"id", r.id}});
    json achievements = json::array();
    for (const auto& [slot, percent] : achievements_) achievements.push_back({{"slot", slot}, {"percent", percent}});
    const json doc = {{"server", server_},
                      {"tickets", tickets},
                      {"runs", runs},
                      {"achievements", achievements},
                      {"delete", deletionPending_}};
    if (!writePrivateFile(dataDir_ / kQueueFile, doc.dump()))
        engine::log::warning("online: cannot write " + std::string(kQueueFile) + "; the queue is kept in memory");
}

// Copies only the session's own state; the last run, its verdict and its ranks are written by the
// handlers that learn them.
void OnlineSession::publish() {
    const engine::World::Entered here(world_);
    OnlineStatus& s = onlineStatus();
    s.signedIn = signedIn_;
    s.offline = unreachable_;
    s.queuedRuns = static_cast<int>(runs_.size());
    s.runTokens = static_cast<int>(tickets_.size());
    s.name = name_;
}

// Must follow each change at the front of tickets_. A stale seed would have the next run played on
// a seed whose token is gone, and queueRun would then keep that run on the device.
void OnlineSession::armNextRunSeed() {
    const engine::World::Entered here(world_);
    setNextRunSeed(tickets_.empty() ? std::nullopt : std::optional<std::uint32_t>(tickets_.front().seed));
}

bool OnlineSession::due() const { return !inFlight_ && Clock::now() >= nextAttempt_; }

void OnlineSession::backOff(const HttpResponse& r) {
    ++failures_;
    // Doubles from one second: failures 1, 2, 3 and 6 wait 1, 2, 4 and 32 seconds, and the
    // seventh, at 64, is cut to 60. Holding the exponent at 8 keeps the shift in range however
    // long the service is away.
    double wait = std::min(kLongestBackoffSeconds, 0.5 * static_cast<double>(1 << std::min(failures_, 8)));
    if (r.retryAfterSeconds > 0) wait = std::max(wait, static_cast<double>(r.retryAfterSeconds));
    nextAttempt_ = Clock::now() + std::chrono::milliseconds(static_cast<std::int64_t>(wait * 1000.0));
    // Only a missing answer marks the service unreachable; a 5xx delays the next attempt without
    // that. The flag also keeps the log to one line per outage.
    if (!r.answered() && !unreachable_) {
        unreachable_ = true;
        engine::log::info("online: the games service cannot be reached (" + r.error + "); the game plays on");
    }
}

void OnlineSession::succeeded() {
    failures_ = 0;
    if (unreachable_) engine::log::info("online: the games service answers again");
    unreachable_ = false;
}

// The way out for all requests but the deletion. It does not test inFlight_ itself: callers come
// from tick, which has checked due().
void OnlineSession::request(std::string method, std::string path, std::string body,
                            std::function<void(const HttpResponse&)> done, std::string runToken) {
    if (switchedOff()) {
        // Looked at again a second later: the switch may be turned back on.
        nextAttempt_ = Clock::now() + std::chrono::seconds(1);
        return;
    }
    engine::network::HttpRequest r;
    r.method = std::move(method);
    r.url = server_ + path;
    r.body = std::move(body);
    if (!token_.empty()) r.headers.emplace_back("Authorization", "Bearer " + token_);
    if (!runToken.empty()) r.headers.emplace_back("Run-Token", std::move(runToken));
    // The body of "/v1/runs" is the raw run, not JSON, so it gets no JSON content type;
    // "/v1/runs/start" does not end in "/runs" and gets one.
    if (r.method != "GET" && !r.url.ends_with("/runs")) r.headers.emplace_back("Content-Type", "application/json");
    inFlight_ = true;
    // The callback holds a bare `this`; the weak pointer expires with the session, so a late
    // answer returns before touching it.
    std::weak_ptr<int> alive = alive_;
    http_->send(std::move(r), [this, alive, done = std::move(done)](HttpResponse response) {
        if (alive.expired()) return;
        // The line is freed and the failure count reset before the handler runs, so a backOff
        // inside it has the last word on the next attempt. A 4xx handler that backs off therefore
        // starts again from one second. Publishing comes last, to show what the handler changed.
        inFlight_ = false;
        if (response.answered() && response.status < 500) succeeded();
        done(response);
        publish();
    });
}

void OnlineSession::signIn(std::function<void(bool)> done) {
    // Once the service has answered for this token, the result is fixed now and delivered later,
    // so the caller is not called back from inside its own call. Otherwise the callback waits for
    // registerInstall or checkInstall.
    if (checked_ || switchedOff()) {
        engine::kits::answerLater(1, alive_,
                                  [done = std::move(done), yes = signedIn_ && !switchedOff()] { done(yes); });
        return;
    }
    signIns_.push_back(std::move(done));
}

void OnlineSession::answerSignIns(bool accepted) {
    std::vector<std::function<void(bool)>> waiting;
    // The list is emptied first: a callback may call signIn again, which would otherwise grow the
    // vector being walked.
    waiting.swap(signIns_);
    for (auto& done : waiting)
        if (done) done(accepted);
}

// The order of the checks is the priority: each branch that starts a request returns, and later
// work waits for a later frame. A deletion comes before the notice and sign-in checks, so neither
// can hold it up.
void OnlineSession::tick(bool runUnderWay) {
    // Done even while a run is under way, so that the wish is on disk before the game can quit.
    if (deletionAsked(true)) {
        deletionPending_ = true;
        saveQueue();
    }
    if (const int returns = engine::network::networkReturns(); returns != networkReturns_) {
        // The device says its network is back: what waits is tried at once, not at the end of a backoff.
        networkReturns_ = returns;
        failures_ = 0;
        nextAttempt_ = Clock::now();
    }
    // A player waiting on a service that is away, or that refuses this install, is told so at once.
    if (!asks_.empty() && (unreachable_ || (checked_ && !signedIn_))) failAsks();
    if (runUnderWay || !due()) return;
    if (deletionPending_) return deleteEverything();
    // Nothing goes before the player has read what is sent.
    if (!noticeRead()) {
        nextAttempt_ = Clock::now() + std::chrono::milliseconds(250);
        return;
    }
    if (token_.empty()) return registerInstall();
    if (!checked_) return checkInstall();
    if (!signedIn_) return;
    if (!asks_.empty()) return sendAsk();
    const double at = now();
    for (QueuedRun& run : runs_) {
        // A run whose earliest time has not come is passed over, so it does not hold back a later
        // one that is ready or the work further down.
        if (run.id == 0 && at >= run.notBefore) return sendRun(run);
    }
    // Only the first accepted run is polled; the next gets its turn when that one has left the
    // queue.
    if (Clock::now() >= nextPoll_)
        for (QueuedRun& run : runs_)
            if (run.id != 0) return pollRun(run);
    if (!achievements_.empty()) return sendAchievement(achievements_.front().first, achievements_.front().second);
    // One token per request, so an empty stock takes three rounds to fill.
    if (tickets_.size() < kTicketsAhead) return fetchTicket();
    if (!events_.empty()) return sendEvent();
}

void OnlineSession::registerInstall() {
    request("POST", "/v1/installs", "", [this](const HttpResponse& r) {
        const json doc = parsed(r);
        // The same length test as in load, so a token accepted here is also accepted when the next
        // launch reads it back.
        if (r.status == 201 && doc.is_object() && doc.value("token", "").size() == 64) {
            token_ = doc.value("token", "");
            install_ = doc.value("install", std::int64_t{0});
            saveInstall();
            checked_ = true;
            signedIn_ = true;
            engine::log::info("online: this install is registered");
            answerSignIns(true);
            return;
        }
        // Waiting sign-ins hear no after the first failure, while the registration itself is tried
        // again after the backoff.
        answerSignIns(false);
        backOff(r);
    });
}

void OnlineSession::checkInstall() {
    request("GET", "/v1/me", "", [this](const HttpResponse& r) {
        if (r.status == 200) {
            checked_ = true;
            signedIn_ = true;
            name_ = jsonText(parsed(r), "name");
            answerSignIns(true);
            return;
        }
        if (r.status == 401) {
            // The service no longer knows the token (its data deleted): this install registers again.
            engine::log::info("online: the service does not know this install any more; it registers again");
            // With no token, the next due tick registers. Sign-ins are not answered here; they
            // wait for that registration's result. The tickets came with the old token, so they go
            // too.
            token_.clear();
            tickets_.clear();
            armNextRunSeed();
            return;
        }
        if (r.status == 403) {
            // Checked but not signed in: tick now stops before the queue for the rest of this
            // launch, and later sign-ins are answered no without another request.
            checked_ = true;
            engine::log::info("online: the service refuses this install");
        }
        answerSignIns(false);
        backOff(r);
    });
}

// Ties a finished run to the ticket whose seed it was played with and uses that ticket up. The
// early returns leave the tickets as they were.
void OnlineSession::queueRun(std::string bytes, std::uint32_t seed, std::int64_t fixedSteps, bool continued) {
    if (switchedOff()) {
        engine::log::info("online: the online service is switched off; the run stays on this device");
        return;
    }
    const auto ticket =
        std::find_if(tickets_.begin(), tickets_.end(), [seed](const Ticket& t) { return t.seed == seed; });
    if (ticket == tickets_.end()) {
        engine::log::info("online: the run was played without a run token of the service; it stays on this device");
        return;
    }
    if (continued) {
        // The service cannot check the state a continued run starts from; its token serves the next run.
        engine::log::info("online: a continued run is not sent");
        return;
    }
    QueuedRun run;
    run.key = keyOf(bytes);
    // Bytes already queued are not queued twice, and the ticket found above stays unused.
    for (const QueuedRun& r : runs_)
        if (r.key == run.key) return;
    run.body = std::move(bytes);
    run.ticket = ticket->token;
    // Issue time plus the run's length plus one second of margin: a ticket issued at 1000 and a
    // run of 3000 steps (60 seconds) give 1061.
    run.notBefore = ticket->issuedAt + static_cast<double>(fixedSteps) * kSecondsPerStep + 1.0;
    // Erasing invalidates `ticket`, so its token and issue time are copied out first.
    tickets_.erase(ticket);
    runs_.push_back(std::move(run));
    saveQueue();
    armNextRunSeed();
    const engine::World::Entered here(world_);
    OnlineStatus& s = onlineStatus();
    s.lastRun = "queued";
    s.verdict.clear();
    s.rankToday = s.rankWeek = s.rankAll = 0;
    publish();
}

void OnlineSession::sendRun(QueuedRun& run) {
    // The handler looks the run up by key, because a run queued while the request is out can
    // invalidate iterators into the deque. A run no longer there needs nothing done.
    const std::string key = run.key;
    request(
        "POST", "/v1/runs", run.body,
        [this, key](const HttpResponse& r) {
            const auto it = std::find_if(runs_.begin(), runs_.end(), [&](const QueuedRun& q) { return q.key == key; });
            if (it == runs_.end()) return;
            const json doc = parsed(r);
            if (r.status == 202 && doc.is_object()) {
                // The id moves the run from sending to polling. It is saved at once, so a restart
                // does not send the run again; the first poll is due immediately.
                it->id = doc.value("id", std::int64_t{0});
                saveQueue();
                nextPoll_ = Clock::now();
                const engine::World::Entered here(world_);
                onlineStatus().lastRun = "checking";
                return;
            }
            if (refusedForGood(r)) {
                const std::string why = doc.is_object() ? doc.value("error", "") : std::string();
                engine::log::info("online: the service refused the run (" + std::to_string(r.status) + "): " + why);
                // The run's ticket is stored in the entry and goes with it; it does not return to
                // tickets_.
                runs_.erase(it);
                saveQueue();
                const engine::World::Entered here(world_);
                onlineStatus().lastRun = "rejected";
                onlineStatus().verdict = "refused";
                return;
            }
            backOff(r);
        },
        run.ticket);
}

void OnlineSession::pollRun(QueuedRun& run) {
    const std::string key = run.key;
    request("GET", "/v1/runs/" + std::to_string(run.id), "", [this, key](const HttpResponse& r) {
        const auto it = std::find_if(runs_.begin(), runs_.end(), [&](const QueuedRun& q) { return q.key == key; });
        if (it == runs_.end()) return;
        const json doc = parsed(r);
        if (r.status != 200 || !doc.is_object()) {
            if (refusedForGood(r)) {
                runs_.erase(it);
                saveQueue();
                return;
            }
            return backOff(r);
        }
        const std::string status = doc.value("status", "");
        // Any other status, a missing one included, counts as still being checked, and the same
        // run is asked about again half a second later.
        if (status != "verified" && status != "rejected") {
            nextPoll_ = Clock::now() + std::chrono::milliseconds(static_cast<int>(kPollSeconds * 1000));
            return;
        }
        const engine::World::Entered here(world_);
        OnlineStatus& s = onlineStatus();
        s.lastRun = status;
        s.lastMetres = doc.value("metres", 0);
        s.verdict = doc.value("verdict", "");
        const json ranks = doc.value("ranks", json::object());
        // A board that is missing or is not an object gives rank 0, the same value queueRun sets
        // while there is no result.
        auto rankOf = [&ranks](const char* board) {
            const auto b = ranks.find(board);
            return b != ranks.end() && b->is_object() ? b->value("rank", 0) : 0;
        };
        s.rankToday = rankOf("today");
        s.rankWeek = rankOf("week");
        s.rankAll = rankOf("all");
        engine::log::info(status == "verified"
                              ? "online: the run is verified, #" + std::to_string(s.rankToday) + " today"
                              : "online: the run is refused: " + s.verdict);
        runs_.erase(it);
        saveQueue();
    });
}

// Keeps one entry per slot with the highest percent: 40 followed by 25 stays at 40.
void OnlineSession::queueAchievement(int slot, double percent) {
    if (switchedOff()) return;
    for (auto& [s, p] : achievements_) {
        if (s != slot) continue;
        p = std::max(p, percent);
        saveQueue();
        return;
    }
    achievements_.emplace_back(slot, percent);
    saveQueue();
}

void OnlineSession::sendAchievement(int slot, double percent) {
    const json body = {{"slot", slot}, {"percent", std::clamp(percent, 0.0, 100.0)}};
    request("POST", "/v1/me/achievements", body.dump(), [this, slot](const HttpResponse& r) {
        // The front entry is tried until it leaves, so a lasting refusal removes it as a success
        // does; otherwise it would block the tokens and events behind it.
        if (r.answered() && (r.status < 300 || refusedForGood(r))) {
            std::erase_if(achievements_, [slot](const auto& a) { return a.first == slot; });
            saveQueue();
            return;
        }
        backOff(r);
    });
}

void OnlineSession::fetchTicket() {
    request("POST", "/v1/runs/start", "", [this](const HttpResponse& r) {
        const json doc = parsed(r);
        if (r.status == 201 && doc.is_object() && doc.contains("run_token")) {
            // Stamped when the answer is handled, by the same clock tick compares with notBefore.
            tickets_.push_back({doc.value("run_token", ""), doc.value("seed", std::uint32_t{0}), now()});
            saveQueue();
            armNextRunSeed();
            return;
        }
        backOff(r);
    });
}

// Repeats the in-flight, lifetime and publish steps of request, because request sends nothing
// while the switch is off. On failure deletionPending_ stays set, so tick comes back here after
// the backoff.
void OnlineSession::deleteEverything() {
    if (token_.empty()) return forgetInstall();  // the service never knew this install
    // The one request the switch lets out when it is off: the player asked for it.
    engine::network::HttpRequest r;
    r.method = "DELETE";
    r.url = server_ + "/v1/me";
    r.headers.emplace_back("Authorization", "Bearer " + token_);
    inFlight_ = true;
    std::weak_ptr<int> alive = alive_;
    http_->send(std::move(r), [this, alive](HttpResponse response) {
        if (alive.expired()) return;
        inFlight_ = false;
        // 401: the service holds nothing for this token any more.
        if (response.status == 200 || response.status == 204 || response.status == 401) {
            succeeded();
            forgetInstall();
        } else {
            backOff(response);
        }
        publish();
    });
}

void OnlineSession::forgetInstall() {
    token_.clear();
    install_ = 0;
    // Back to the state of a first launch: if the service is switched on again, the install
    // registers anew.
    checked_ = signedIn_ = false;
    tickets_.clear();
    runs_.clear();
    achievements_.clear();
    events_.clear();
    deletionPending_ = false;
    // The error-code form of remove does not throw, and a file that is already absent is no error.
    std::error_code ec;
    std::filesystem::remove(dataDir_ / kInstallFile, ec);
    std::filesystem::remove(dataDir_ / kQueueFile, ec);
    armNextRunSeed();
    const engine::World::Entered here(world_);
    // Nothing more is sent until the player switches the service on again.
    engine::settings::setInt(keys::kOnlineOff, 1);
    OnlineStatus& s = onlineStatus();
    s.lastRun.clear();
    s.verdict.clear();
    s.rankToday = s.rankWeek = s.rankAll = s.lastMetres = 0;
    engine::log::info("online: everything the service held for this install is deleted");
    publish();
}

void OnlineSession::ask(std::string method, std::string path, std::string body,
                        std::function<void(const HttpResponse&)> done) {
    if (switchedOff() || !noticeRead()) {
        // An empty response has status 0, which callers see as unanswered. It is delivered later,
        // so `done` does not run inside ask.
        engine::kits::answerLater(1, alive_, [done = std::move(done)] {
            if (done) done(HttpResponse{});
        });
        return;
    }
    asks_.push_back({std::move(method), std::move(path), std::move(body), std::move(done)});
}

void OnlineSession::failAsks() {
    std::deque<Ask> waiting;
    // Swapped out first, so a callback that asks again adds to a fresh queue and not to the one
    // being walked.
    waiting.swap(asks_);
    for (Ask& a : waiting)
        if (a.done) a.done(HttpResponse{});
}

void OnlineSession::sendAsk() {
    Ask a = std::move(asks_.front());
    // Taken off before sending, so an ask is sent once at most; its outcome, good or bad, goes to
    // `done`.
    asks_.pop_front();
    const bool naming = a.method == "PUT" && a.path == "/v1/me/name";
    request(a.method, a.path, a.body, [this, naming, done = std::move(a.done)](const HttpResponse& r) {
        if (naming && r.status == 200) name_ = jsonText(parsed(r), "name");
        // A player waiting is answered at once; a service away is tried again by the next ask.
        if (!r.answered()) backOff(r);
        if (done) done(r);
    });
}

void OnlineSession::startDaily(std::function<void(bool)> done) {
    ask("POST", "/v1/runs/start", R"({"daily":true})", [this, done = std::move(done)](const HttpResponse& r) {
        const json doc = parsed(r);
        const std::string token = jsonText(doc, "run_token");
        // The default of -1 makes a missing seed fail the range test below, while 0 and
        // 4294967295, the ends of the 32-bit range, pass.
        const std::int64_t seed = jsonInteger(doc, "seed", -1);
        const bool ok = r.status == 201 && !token.empty() && seed >= 0 && seed <= 0xFFFFFFFFll;
        if (ok) {
            // First in line: the next run plays the day's seed and is sent with its token.
            tickets_.push_front({token, static_cast<std::uint32_t>(seed), now()});
            saveQueue();
            armNextRunSeed();
            engine::log::info("online: today's challenge is armed for the next run");
        }
        if (done) done(ok);
    });
}

void OnlineSession::queueEvent(std::string name, std::string value) {
    if (switchedOff()) return;
    // A handful at most; a service away for long loses the oldest totals, never a run.
    if (events_.size() >= 64) events_.pop_front();
    events_.push_back({std::move(name), std::move(value)});
}

void OnlineSession::sendEvent() {
    const Event e = events_.front();
    json properties = json::object();
    if (!e.value.empty()) {
        // At most nine digits, so the largest, 999999999, fits an int and stoi cannot overflow.
        // "250" goes as a number; "-5" and "1234567890" go as text, cut to 32 bytes.
        const bool number = e.value.size() < 10 && std::all_of(e.value.begin(), e.value.end(), [](char c) {
                                return std::isdigit(static_cast<unsigned char>(c));
                            });
        properties["value"] = number ? json(std::stoi(e.value)) : json(e.value.substr(0, 32));
    }
    const json body = {{"name", e.name}, {"properties", properties}};
    request("POST", "/v1/events", body.dump(), [this](const HttpResponse& r) {
        if (r.answered() && (r.status < 300 || refusedForGood(r))) {
            if (!events_.empty()) events_.pop_front();
            return;
        }
        backOff(r);
    });
}

}  // namespace zintaro::online
