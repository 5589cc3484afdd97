// The game's side of the online service: the install's registration, run tokens, the queue of finished
// runs and achievement progress, sent when the service answers, with backoff, across launches.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/network/http_client.h"

namespace zintaro::online {

class OnlineGames;
class OnlineAttribution;
class OnlineAnalytics;

class OnlineSession {
public:
    // Reads what earlier launches kept in `dataDir` and installs the online games and attribution kits in
    // the world, which must outlive the session.
    OnlineSession(engine::World& world, std::string server, std::filesystem::path dataDir);
    // Puts the local kits back; requests under way are dropped (what they were for stays queued).
    ~OnlineSession();
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    // Once a frame, after it: starts the next request when one is due. While a run is under way no
    // request starts, so its frames do no network bookkeeping.
    void tick(bool runUnderWay);

    // A finished run as its file holds it; sent with the run token of its seed, if the service gave one.
    void queueRun(std::string bytes, std::uint32_t seed, std::int64_t fixedSteps, bool continued);

    // For the games kit: answers true once the service has accepted this install (false when it cannot
    // be reached or refuses), on a later frame.
    void signIn(std::function<void(bool)> done);
    bool signedIn() const { return signedIn_; }
    // Progress of an achievement slot (1-based) the game reports; never lowered, kept until sent.
    void queueAchievement(int slot, double percent);
    // An analytics or attribution event, sent once when the service can be reached.
    void queueEvent(std::string name, std::string value);

    // A request the player is waiting for (a board, a name, a run's file, today's challenge): sent before
    // the queue's own once this install is known to the service; `done` runs between frames. While the
    // service is switched off, or before the player has read the first launch's note, it is answered at
    // once as unanswered (status 0).
    void ask(std::string method, std::string path, std::string body,
             std::function<void(const engine::network::HttpResponse&)> done);
    // Today's challenge: a run token of the day's seed, armed for the next run. `done(false)` when the
    // service cannot give one.
    void startDaily(std::function<void(bool)> done);
    // The player has read the note of what is sent (or there is none to read): requests may go.
    static bool noticeRead();

    // The session beside the world running on this thread, or null (no service configured).
    static OnlineSession* current();

    const std::string& server() const { return server_; }
    // Files in the data folder (owner-only): the install's token, and the queue.
    static constexpr const char* kInstallFile = "online_install.json";
    static constexpr const char* kQueueFile = "online_queue.json";
    // Run tokens kept ahead, so that runs played offline can be sent later.
    static constexpr std::size_t kTicketsAhead = 3;

private:
    using Clock = std::chrono::steady_clock;
    struct Ticket {
        std::string token;
        std::uint32_t seed = 0;
        double issuedAt = 0;  // seconds since the epoch, by this machine's clock
    };
    struct QueuedRun {
        std::string key;  // a hash of the body, to keep one entry per run
        std::string body;
        std::string ticket;
        double notBefore = 0;  // the service refuses a run sent sooner than its own length after its token
        std::int64_t id = 0;   // the service's id once it has accepted the run
        std::int64_t metres = 0;
    };
    struct Event {
        std::string name, value;
    };
    struct Ask {
        std::string method, path, body;
        std::function<void(const engine::network::HttpResponse&)> done;
    };

    void load();
    void saveInstall();
    void saveQueue();
    void publish();
    bool due() const;
    void backOff(const engine::network::HttpResponse& r);
    void succeeded();
    void request(std::string method, std::string path, std::string body,
                 std::function<void(const engine::network::HttpResponse&)> done, std::string runToken = {});
    void answerSignIns(bool accepted);
    void armNextRunSeed();

    void registerInstall();
    void checkInstall();
    void sendRun(QueuedRun& run);
    void pollRun(QueuedRun& run);
    void sendAchievement(int slot, double percent);
    void fetchTicket();
    void sendEvent();
    void sendAsk();
    void failAsks();
    void deleteEverything();
    void forgetInstall();

    engine::World& world_;
    std::string server_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::network::HttpClient> http_;
    std::unique_ptr<OnlineGames> games_;
    std::unique_ptr<OnlineAttribution> attribution_;
    std::unique_ptr<OnlineAnalytics> analytics_;

    std::string token_;  // the install's secret: never logged, traced or shown
    std::int64_t install_ = 0;
    std::string name_;      // the display name the service holds for this install
    bool checked_ = false;  // the service has answered for this token in this launch
    bool signedIn_ = false;
    bool inFlight_ = false;
    bool unreachable_ = false;
    // The player asked for the service to delete this install's data; kept in the queue until done.
    bool deletionPending_ = false;  // the last attempt found no service (logged once until it answers)
    int failures_ = 0;
    int networkReturns_ = 0;  // the device's count of its network coming back, as last seen
    Clock::time_point nextAttempt_{};
    Clock::time_point nextPoll_{};
    std::vector<std::function<void(bool)>> signIns_;
    std::deque<Ticket> tickets_;
    std::deque<QueuedRun> runs_;
    std::vector<std::pair<int, double>> achievements_;
    std::deque<Event> events_;
    std::deque<Ask> asks_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace zintaro::online
