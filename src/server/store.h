// What the service keeps, behind one small interface: installs and their names, run tokens, submitted
// runs and their queue, the boards, achievements, daily event totals. SQLite implements it
// (sqlite_store.h); every call is safe from several threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zintaro::server {

struct Install {
    std::int64_t id = 0;
    std::string name;  // empty until chosen
    bool banned = false;
    double createdAt = 0.0;
};

// A run token: what a run started from, for the checks made when it comes back.
struct RunTicket {
    std::string token;
    std::int64_t installId = 0;
    std::uint32_t seed = 0;
    std::string daily;  // the day of the daily challenge it plays, else empty
    double issuedAt = 0.0;
};

enum class RunStatus { Queued, Verifying, Verified, Rejected };
const char* statusName(RunStatus status);

struct SubmittedRun {
    std::int64_t id = 0;
    std::int64_t installId = 0;
    RunStatus status = RunStatus::Queued;
    std::string verdict;  // "verified" or why it was refused ("drifted", "too_soon", ...)
    std::string reason;
    int metres = 0;
    double receivedAt = 0.0;
    double finishedAt = 0.0;
    int attempts = 0;
    std::string bodyHash;  // hexadecimal
};

// An install may have this many runs waiting for verification; one more is refused until they are done.
inline constexpr int kMostWaitingRuns = 20;

struct SubmitOutcome {
    enum Kind { Accepted, AlreadyHeld, TicketUnknown, TicketUsed, TooManyWaiting } kind = Accepted;
    std::int64_t runId = 0;
};

// A run a worker has claimed: its lease is `claim` until `leaseUntil`.
struct Job {
    std::int64_t runId = 0;
    std::int64_t installId = 0;
    std::string body;
    std::string claim;
    RunTicket ticket;
    double receivedAt = 0.0;
    int attempts = 0;
};

// What a worker found.
struct Finding {
    bool verified = false;
    std::string verdict;
    std::string reason;
    int metres = 0;
    std::string fingerprint;  // of the run's seed and taps: the same run from elsewhere shares it
};

enum class FinishOutcome { Ranked, Rejected, LeaseLost, Duplicate };

enum class Board { AllTime, Today, Week, Daily };
struct BoardEntry {
    std::int64_t rank = 0;
    std::int64_t installId = 0;
    std::string name;
    int metres = 0;
    std::int64_t runId = 0;
    double at = 0.0;
};

struct AchievementProgress {
    int slot = 0;
    double percent = 0.0;
};

struct InstallSummary {
    Install install;
    std::int64_t runs = 0, verified = 0, rejected = 0;
    int best = 0;
};

class Store {
public:
    virtual ~Store() = default;

    virtual std::int64_t createInstall(const std::string& tokenHash, double now) = 0;
    virtual std::optional<Install> installByTokenHash(const std::string& tokenHash) = 0;
    virtual std::optional<Install> install(std::int64_t id) = 0;
    // False when another install holds the same key (the name folded to lower case).
    virtual bool setName(std::int64_t installId, const std::string& name, const std::string& key) = 0;

    virtual void addTicket(const RunTicket& ticket) = 0;
    // The seed of the day's challenge: the first one asked for that day stays.
    virtual std::uint32_t dailySeed(const std::string& day, std::uint32_t candidate) = 0;

    // Keeps the run (once per install and body hash) and queues it.
    virtual SubmitOutcome submitRun(std::int64_t installId, const std::string& bodyHash, const std::string& body,
                                    const std::string& ticket, double now) = 0;
    virtual std::optional<SubmittedRun> run(std::int64_t runId) = 0;
    virtual std::vector<SubmittedRun> runsOf(std::int64_t installId, int limit) = 0;
    // The body of a run on a board (verified), for watching or racing it.
    virtual std::optional<std::string> verifiedRunBody(std::int64_t runId) = 0;

    // The oldest queued run whose install has none in verification, or one whose lease ran out.
    virtual std::optional<Job> claimJob(double now, double leaseSeconds, const std::string& claim) = 0;
    virtual FinishOutcome finishJob(const Job& job, const Finding& finding, double now) = 0;
    // A run that took its worker down this many times is refused.
    virtual void giveUpJob(const Job& job, const std::string& reason, double now) = 0;

    virtual std::vector<BoardEntry> board(Board board, const std::string& period, std::int64_t offset, int limit) = 0;
    virtual std::optional<BoardEntry> bestOf(Board board, const std::string& period, std::int64_t installId) = 0;
    virtual std::int64_t boardSize(Board board, const std::string& period) = 0;

    // Raises the progress of a slot; never lowers it.
    virtual void raiseAchievement(std::int64_t installId, int slot, double percent, double now) = 0;
    virtual std::vector<AchievementProgress> achievements(std::int64_t installId) = 0;

    virtual void countEvent(const std::string& day, const std::string& name, const std::string& properties) = 0;
    virtual nlohmann::json eventTotals(const std::string& day) = 0;

    virtual nlohmann::json exportInstall(std::int64_t installId) = 0;
    virtual bool deleteInstall(std::int64_t installId) = 0;

    virtual std::int64_t queueDepth() = 0;
    virtual double oldestQueuedAt() = 0;  // 0 when none is queued

    // Admin.
    virtual std::vector<InstallSummary> listInstalls() = 0;
    virtual std::optional<std::int64_t> findInstall(const std::string& idOrName) = 0;
    virtual bool setBanned(std::int64_t installId, bool banned) = 0;
    virtual std::vector<SubmittedRun> rejections(int limit) = 0;
    // Puts the runs refused by their replay back in the queue; returns how many.
    virtual std::int64_t requeueReplayRejections() = 0;
};

struct StoreOpening {
    std::unique_ptr<Store> store;
    std::string error;
};
// "sqlite:FILE", or a plain path to a SQLite file.
StoreOpening openStore(const std::string& url);

const char* boardName(Board board);

}  // namespace zintaro::server
