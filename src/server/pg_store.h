// The store on PostgreSQL (libpq): a pool of connections, one borrowed per call, the same schema as
// SQLite's in PostgreSQL's types, brought up to date by its migrations when the store opens. Workers
// claim runs with FOR UPDATE SKIP LOCKED.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/connection_pool.h"
#include "server/counted_sizes.h"
#include "server/pg_db.h"
#include "server/store.h"

namespace zintaro::server {

class PgStore : public Store {
public:
    // Throws pg::Error when the database cannot be reached or its schema is newer than this program's.
    explicit PgStore(const std::string& url);

    std::int64_t createInstall(const std::string& tokenHash, double now) override;
    std::optional<Install> installByTokenHash(const std::string& tokenHash) override;
    std::optional<Install> install(std::int64_t id) override;
    bool setName(std::int64_t installId, const std::string& name, const std::string& key) override;
    void addTicket(const RunTicket& ticket) override;
    std::uint32_t dailySeed(const std::string& day, std::uint32_t candidate) override;
    SubmitOutcome submitRun(std::int64_t installId, const std::string& bodyHash, const std::string& body,
                            const std::string& ticket, double now) override;
    std::optional<SubmittedRun> run(std::int64_t runId) override;
    std::vector<SubmittedRun> runsOf(std::int64_t installId, int limit) override;
    std::optional<std::string> verifiedRunBody(std::int64_t runId) override;
    // SKIP LOCKED passes over rows that another open transaction has locked, so workers claiming
    // at the same moment neither wait for each other nor take the same run.
    std::optional<Job> claimJob(double now, double leaseSeconds, const std::string& claim) override;
    FinishOutcome finishJob(const Job& job, const Finding& finding, double now) override;
    void giveUpJob(const Job& job, const std::string& reason, double now) override;
    std::vector<BoardEntry> board(Board board, const std::string& period, std::int64_t offset, int limit) override;
    std::optional<BoardEntry> bestOf(Board board, const std::string& period, std::int64_t installId) override;
    std::int64_t boardSize(Board board, const std::string& period) override;
    void raiseAchievement(std::int64_t installId, int slot, double percent, double now) override;
    std::vector<AchievementProgress> achievements(std::int64_t installId) override;
    void countEvent(const std::string& day, const std::string& name, const std::string& properties) override;
    nlohmann::json eventTotals(const std::string& day) override;
    nlohmann::json exportInstall(std::int64_t installId) override;
    bool deleteInstall(std::int64_t installId) override;
    std::int64_t queueDepth() override;
    double oldestQueuedAt() override;
    std::vector<InstallSummary> listInstalls() override;
    std::optional<std::int64_t> findInstall(const std::string& idOrName) override;
    bool setBanned(std::int64_t installId, bool banned) override;
    std::vector<SubmittedRun> rejections(int limit) override;
    std::int64_t requeueReplayRejections() override;

private:
    using Borrowed = ConnectionPool<pg::Connection>::Borrowed;
    // Returns the pool's handle by value; a call keeps it in a local for as long as it, or a query
    // made from it, uses the connection.
    Borrowed borrow() { return pool_.borrow(); }
    // Works on the connection it is handed, so the caller decides which one carries the schema
    // change.
    void migrate(pg::Connection& connection);

    // Declared before the pool, so it is constructed first and destroyed last, and is alive for as
    // long as the pool is.
    std::string url_;
    ConnectionPool<pg::Connection> pool_;
    // Held by the store and not by a connection, so a kept size serves callers whichever
    // connection they would have borrowed.
    CountedSizes sizes_;
};

}  // namespace zintaro::server
