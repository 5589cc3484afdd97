// The PostgreSQL store: its migrations, and each call as prepared statements on a borrowed connection.
#include "server/pg_store.h"

#include <array>

#include "server/achievements.h"
#include "server/clock.h"
#include "server/crypto.h"
#include "server/store_common.h"

namespace zintaro::server {

namespace {

using pg::bytes;
using pg::number;
using pg::text;

// The same schema as SQLite's (sqlite_store.cpp), version for version.
constexpr int kPgSchemaVersion = 2;
// Entry v takes a database from version v to v + 1. A schema change goes in as a new entry with
// the version raised, because a database that is past an entry never runs it again. Other methods
// lean on the constraints: the unique name_key decides setName, the fingerprint key finds
// duplicates, and the cascades do the work of deleteInstall.
const std::array<const char*, kPgSchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE installs(
  id BIGSERIAL PRIMARY KEY,
  token_hash BYTEA NOT NULL UNIQUE,
  created_at DOUBLE PRECISION NOT NULL,
  name TEXT,
  name_key TEXT UNIQUE,
  banned INTEGER NOT NULL DEFAULT 0);
CREATE TABLE run_tickets(
  token TEXT PRIMARY KEY,
  install_id BIGINT NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  seed BIGINT NOT NULL,
  daily TEXT NOT NULL DEFAULT '',
  issued_at DOUBLE PRECISION NOT NULL);
CREATE INDEX run_tickets_install ON run_tickets(install_id);
CREATE TABLE daily_seeds(day TEXT PRIMARY KEY, seed BIGINT NOT NULL);
CREATE TABLE runs(
  id BIGSERIAL PRIMARY KEY,
  install_id BIGINT NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  body_hash BYTEA NOT NULL,
  body BYTEA NOT NULL,
  ticket TEXT NOT NULL UNIQUE REFERENCES run_tickets(token) ON DELETE CASCADE,
  received_at DOUBLE PRECISION NOT NULL,
  status TEXT NOT NULL DEFAULT 'queued',
  verdict TEXT NOT NULL DEFAULT '',
  reason TEXT NOT NULL DEFAULT '',
  metres INTEGER NOT NULL DEFAULT 0,
  claim TEXT,
  lease_until DOUBLE PRECISION,
  attempts INTEGER NOT NULL DEFAULT 0,
  finished_at DOUBLE PRECISION NOT NULL DEFAULT 0,
  UNIQUE(install_id, body_hash));
CREATE INDEX runs_queue ON runs(status, id);
CREATE INDEX runs_install ON runs(install_id, status);
CREATE TABLE fingerprints(
  fingerprint BYTEA PRIMARY KEY,
  run_id BIGINT NOT NULL REFERENCES runs(id) ON DELETE CASCADE);
CREATE INDEX fingerprints_run ON fingerprints(run_id);
CREATE TABLE scores(
  run_id BIGINT PRIMARY KEY REFERENCES runs(id) ON DELETE CASCADE,
  install_id BIGINT NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  metres INTEGER NOT NULL,
  at DOUBLE PRECISION NOT NULL);
CREATE INDEX scores_install ON scores(install_id);
CREATE TABLE bests(
  board TEXT NOT NULL,
  period TEXT NOT NULL,
  install_id BIGINT NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  metres INTEGER NOT NULL,
  run_id BIGINT NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
  at DOUBLE PRECISION NOT NULL,
  PRIMARY KEY(board, period, install_id));
CREATE INDEX bests_rank ON bests(board, period, metres DESC, at, install_id);
CREATE INDEX bests_run ON bests(run_id);
CREATE TABLE achievements(
  install_id BIGINT NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  percent DOUBLE PRECISION NOT NULL,
  updated_at DOUBLE PRECISION NOT NULL,
  PRIMARY KEY(install_id, slot));
CREATE TABLE event_totals(
  day TEXT NOT NULL,
  name TEXT NOT NULL,
  properties TEXT NOT NULL,
  count BIGINT NOT NULL,
  PRIMARY KEY(day, name, properties));
)sql",
    R"sql(
CREATE INDEX installs_banned ON installs(id) WHERE banned = 1;
)sql",
};

// readRun reads these by position, so the two have to change together. The body is left out, which
// keeps lists of runs from loading every recording.
constexpr const char* kRunColumns =
    "id, install_id, status, verdict, reason, metres, received_at, finished_at, attempts, body_hash";

SubmittedRun readRun(const pg::Result& q, int row) {
    SubmittedRun r;
    r.id = q.integer(row, 0);
    r.installId = q.integer(row, 1);
    r.status = statusFrom(q.text(row, 2));
    r.verdict = q.text(row, 3);
    r.reason = q.text(row, 4);
    r.metres = static_cast<int>(q.integer(row, 5));
    r.receivedAt = q.real(row, 6);
    r.finishedAt = q.real(row, 7);
    r.attempts = static_cast<int>(q.integer(row, 8));
    r.bodyHash = toHex(q.bytes(row, 9));
    return r;
}

// An install that has no name yet reads as an empty one. The order is the one readInstall expects,
// and listInstalls repeats these four columns at its front for the same reason.
constexpr const char* kInstallColumns = "id, COALESCE(name, ''), banned, created_at";
Install readInstall(const pg::Result& q, int row) {
    return Install{q.integer(row, 0), q.text(row, 1), q.integer(row, 2) != 0, q.real(row, 3)};
}

// Shared by board, bestOf and boardSize, so that pages, ranks and totals leave out the same banned
// installs. It starts at FROM to let each query put its own columns in front, and it uses $1 and
// $2, so further parameters start at $3.
constexpr const char* kBoardCountFrom =
    " FROM bests b WHERE b.board = $1 AND b.period = $2 AND b.install_id NOT IN (SELECT id FROM installs WHERE "
    "banned = 1)";

}  // namespace

PgStore::PgStore(const std::string& url)
    : url_(url),
      pool_([this] { return std::make_unique<pg::Connection>(url_); },
            [](const pg::Connection& c) { return c.healthy(); }) {
    // The first connection is opened and migrated before the pool gets it, so a database that
    // can't be reached or migrated fails the constructor, not some later request.
    auto first = std::make_unique<pg::Connection>(url_);
    migrate(*first);
    pool_.add(std::move(first));
}

// The version table is created outside the transaction because the lock needs it to exist.
// Everything after that commits as one: PostgreSQL rolls back schema changes too, so a migration
// that fails halfway leaves the old schema and the old version.
void PgStore::migrate(pg::Connection& c) {
    c.execute("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    pg::Transaction t(c);
    // Two servers starting at once migrate one after the other.
    c.execute("LOCK TABLE schema_version IN EXCLUSIVE MODE");
    // Read only after the lock is held. A server that waited for another one's migration then sees
    // the version that one committed and has nothing left to run.
    const pg::Result q = c.run("SELECT version FROM schema_version");
    const bool hasRow = q.rows() > 0;
    const int version = hasRow ? static_cast<int>(q.integer(0, 0)) : 0;
    // An older server can't know what a newer schema means, so it stops here without touching it.
    if (version > kPgSchemaVersion) {
        throw pg::Error("the database has schema version " + std::to_string(version) + ", newer than this server's " +
                            std::to_string(kPgSchemaVersion),
                        "");
    }
    // A new database starts at version 0 and runs entries 0 and 1; one at version 1 runs only
    // entry 1; one at version 2 runs none.
    for (int v = version; v < kPgSchemaVersion; ++v) c.execute(kMigrations[static_cast<std::size_t>(v)]);
    // A new database has no row to update. Inserting only in that case keeps the table at a single
    // row.
    if (!hasRow) {
        c.run("INSERT INTO schema_version(version) VALUES($1)", {number(std::int64_t{kPgSchemaVersion})});
    } else if (version != kPgSchemaVersion) {
        c.run("UPDATE schema_version SET version = $1", {number(std::int64_t{kPgSchemaVersion})});
    }
    t.commit();
}

std::int64_t PgStore::createInstall(const std::string& tokenHash, double now) {
    auto c = borrow();
    return c
        ->run("INSERT INTO installs(token_hash, created_at) VALUES($1, $2) RETURNING id",
              {bytes(tokenHash), number(now)})
        .integer(0, 0);
}

// A banned install is returned like any other, with its flag set; refusing it is left to the
// caller.
std::optional<Install> PgStore::installByTokenHash(const std::string& tokenHash) {
    auto c = borrow();
    const auto q =
        c->run(std::string("SELECT ") + kInstallColumns + " FROM installs WHERE token_hash = $1", {bytes(tokenHash)});
    if (q.rows() == 0) return std::nullopt;
    return readInstall(q, 0);
}

std::optional<Install> PgStore::install(std::int64_t id) {
    auto c = borrow();
    const auto q = c->run(std::string("SELECT ") + kInstallColumns + " FROM installs WHERE id = $1", {number(id)});
    if (q.rows() == 0) return std::nullopt;
    return readInstall(q, 0);
}

// The unique name_key decides, with no look beforehand: two installs asking for one name at once
// could both find it free. False means the key belongs to another install. An install may set its
// own key again, and an id that doesn't exist changes nothing and still returns true.
bool PgStore::setName(std::int64_t installId, const std::string& name, const std::string& key) {
    auto c = borrow();
    try {
        c->run("UPDATE installs SET name = $1, name_key = $2 WHERE id = $3",
               {text(name), text(key), number(installId)});
    } catch (const pg::Error& e) {
        if (e.isUniqueViolation()) return false;
        throw;
    }
    return true;
}

// The seed is unsigned with 32 bits, so 3000000000 would not fit an INTEGER column. It is widened
// and stored as BIGINT.
void PgStore::addTicket(const RunTicket& t) {
    auto c = borrow();
    c->run("INSERT INTO run_tickets(token, install_id, seed, daily, issued_at) VALUES($1, $2, $3, $4, $5)",
           {text(t.token), number(t.installId), number(static_cast<std::int64_t>(t.seed)), text(t.daily),
            number(t.issuedAt)});
}

// The first candidate stored for a day wins, and each caller gets the stored one. If one server
// offers 7 and another then offers 9, the second insert does nothing and both return 7.
std::uint32_t PgStore::dailySeed(const std::string& day, std::uint32_t candidate) {
    auto c = borrow();
    c->run("INSERT INTO daily_seeds(day, seed) VALUES($1, $2) ON CONFLICT (day) DO NOTHING",
           {text(day), number(static_cast<std::int64_t>(candidate))});
    return static_cast<std::uint32_t>(c->run("SELECT seed FROM daily_seeds WHERE day = $1", {text(day)}).integer(0, 0));
}

// The order of the checks decides the answer. A body sent again is found first and gets the id of
// the run already held, where the ticket check would have called its ticket used. The refusals
// return without a commit, which rolls back a transaction that wrote nothing and frees the
// install's row.
SubmitOutcome PgStore::submitRun(std::int64_t installId, const std::string& bodyHash, const std::string& body,
                                 const std::string& ticket, double now) {
    auto c = borrow();
    pg::Transaction t(*c);
    // One submission of an install at a time, so that its count of waiting runs holds.
    c->run("SELECT id FROM installs WHERE id = $1 FOR UPDATE", {number(installId)});
    const auto held =
        c->run("SELECT id FROM runs WHERE install_id = $1 AND body_hash = $2", {number(installId), bytes(bodyHash)});
    if (held.rows() > 0) return {SubmitOutcome::AlreadyHeld, held.integer(0, 0)};
    // A ticket issued to another install is answered as unknown, the same as one that never
    // existed.
    if (c->run("SELECT 1 FROM run_tickets WHERE token = $1 AND install_id = $2", {text(ticket), number(installId)})
            .rows() == 0) {
        return {SubmitOutcome::TicketUnknown, 0};
    }
    const auto used = c->run("SELECT id FROM runs WHERE ticket = $1", {text(ticket)});
    if (used.rows() > 0) return {SubmitOutcome::TicketUsed, used.integer(0, 0)};
    const auto waiting = c->run("SELECT COUNT(*) FROM runs WHERE install_id = $1 AND status IN ('queued', 'verifying')",
                                {number(installId)});
    // The count is taken before the insert, hence >=: with a limit of 3, the fourth waiting run is
    // refused.
    if (waiting.integer(0, 0) >= kMostWaitingRuns) return {SubmitOutcome::TooManyWaiting, 0};
    // The status is left to its default, 'queued', so the run can be claimed as soon as this
    // commits.
    const std::int64_t id =
        c->run(
             "INSERT INTO runs(install_id, body_hash, body, ticket, received_at) VALUES($1, $2, $3, $4, $5) "
             "RETURNING id",
             {number(installId), bytes(bodyHash), bytes(body), text(ticket), number(now)})
            .integer(0, 0);
    t.commit();
    return {SubmitOutcome::Accepted, id};
}

std::optional<SubmittedRun> PgStore::run(std::int64_t runId) {
    auto c = borrow();
    const auto q = c->run(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = $1", {number(runId)});
    if (q.rows() == 0) return std::nullopt;
    return readRun(q, 0);
}

// Ids grow with each insert, so the order by id descending puts the newest runs first.
std::vector<SubmittedRun> PgStore::runsOf(std::int64_t installId, int limit) {
    auto c = borrow();
    const auto q =
        c->run(std::string("SELECT ") + kRunColumns + " FROM runs WHERE install_id = $1 ORDER BY id DESC LIMIT $2",
               {number(installId), number(std::int64_t{limit})});
    std::vector<SubmittedRun> out;
    for (int i = 0; i < q.rows(); ++i) out.push_back(readRun(q, i));
    return out;
}

// A run that doesn't exist, one not verified and one of a banned install all give the same empty
// answer.
std::optional<std::string> PgStore::verifiedRunBody(std::int64_t runId) {
    auto c = borrow();
    const auto q = c->run(
        "SELECT r.body FROM runs r JOIN installs i ON i.id = r.install_id "
        "WHERE r.id = $1 AND r.status = 'verified' AND i.banned = 0",
        {number(runId)});
    if (q.rows() == 0) return std::nullopt;
    return q.bytes(0, 0);
}

// Takes the oldest run that is queued or whose lease ran out, as when its worker died. With now at
// 1000 and a lease of 120, the run is held until 1120 and can be taken over after that. Runs are
// passed over while another run of the same install is under a live lease, so one install's
// backlog doesn't occupy the workers. The new claim replaces the old one, which shuts out the
// former worker in finishJob.
std::optional<Job> PgStore::claimJob(double now, double leaseSeconds, const std::string& claim) {
    auto c = borrow();
    pg::Transaction t(*c);
    // SKIP LOCKED: workers claiming at once each take a different run, none waits for another.
    const auto q = c->run(
        "UPDATE runs SET status = 'verifying', claim = $1, lease_until = $2 + $3, attempts = attempts + 1 "
        "WHERE id = (SELECT r.id FROM runs r WHERE (r.status = 'queued' OR (r.status = 'verifying' AND "
        "r.lease_until < $2)) AND NOT EXISTS (SELECT 1 FROM runs o WHERE o.install_id = r.install_id AND "
        "o.status = 'verifying' AND o.lease_until >= $2 AND o.id <> r.id) ORDER BY r.id LIMIT 1 "
        "FOR UPDATE SKIP LOCKED) "
        "RETURNING id, install_id, body, ticket, received_at, attempts",
        {text(claim), number(now), number(leaseSeconds)});
    if (q.rows() == 0) return std::nullopt;
    Job job;
    job.runId = q.integer(0, 0);
    job.installId = q.integer(0, 1);
    job.body = q.bytes(0, 2);
    job.ticket.token = q.text(0, 3);
    job.receivedAt = q.real(0, 4);
    job.attempts = static_cast<int>(q.integer(0, 5));
    // The verdict needs more than the token: the ticket's day picks the daily board in finishJob,
    // and its seed goes with the job.
    const auto tk =
        c->run("SELECT install_id, seed, daily, issued_at FROM run_tickets WHERE token = $1", {text(job.ticket.token)});
    if (tk.rows() > 0) {
        job.ticket.installId = tk.integer(0, 0);
        job.ticket.seed = static_cast<std::uint32_t>(tk.integer(0, 1));
        job.ticket.daily = tk.text(0, 2);
        job.ticket.issuedAt = tk.real(0, 3);
    }
    job.claim = claim;
    // Committed before the replay begins, so no row stays locked during it. From here on the claim
    // and the lease alone hold the run.
    t.commit();
    return job;
}

namespace {

// Only a longer distance replaces a best. After 500 metres, another 500 changes nothing and keeps
// the earlier time, which wins ties on the board; 501 replaces the metres, the run and the time
// together. The time is when the run was received, so a slow verification costs nobody a place.
void upsertBest(pg::Connection& c, const char* board, const std::string& period, const Job& job, int metres) {
    c.run(
        "INSERT INTO bests(board, period, install_id, metres, run_id, at) VALUES($1, $2, $3, $4, $5, $6) "
        "ON CONFLICT (board, period, install_id) DO UPDATE SET metres = excluded.metres, run_id = excluded.run_id, "
        "at = excluded.at WHERE excluded.metres > bests.metres",
        {text(board), text(period), number(job.installId), number(std::int64_t{metres}), number(job.runId),
         number(job.receivedAt)});
}

// Progress only goes up: 30 percent after 40 leaves both the percent and its time as they were.
// Repeating a call is therefore harmless.
void raise(pg::Connection& c, std::int64_t installId, int slot, double percent, double now) {
    c.run(
        "INSERT INTO achievements(install_id, slot, percent, updated_at) VALUES($1, $2, $3, $4) "
        "ON CONFLICT (install_id, slot) DO UPDATE SET percent = excluded.percent, updated_at = excluded.updated_at "
        "WHERE excluded.percent > achievements.percent",
        {number(installId), number(std::int64_t{slot}), number(percent), number(now)});
}

}  // namespace

// The new status, the fingerprint, the score, the bests and the achievements commit together, so a
// run is never verified without being ranked. Marking the run comes first because it proves that
// this worker still holds it, and the updated row stays locked until the end.
FinishOutcome PgStore::finishJob(const Job& job, const Finding& f, double now) {
    auto c = borrow();
    pg::Transaction t(*c);
    // Changes the row only while it carries this job's claim. False means that another worker took
    // the run or that it was already ended. A lease that ran out without anyone taking the run
    // over still counts as held, since the claim is unchanged.
    auto mark = [&](const char* status, const std::string& verdict, const std::string& reason, int metres) {
        return c->run(
                    "UPDATE runs SET status = $1, verdict = $2, reason = $3, metres = $4, claim = NULL, "
                    "lease_until = NULL, finished_at = $5 WHERE id = $6 AND claim = $7 AND status = 'verifying'",
                    {text(status), text(verdict), text(reason), number(std::int64_t{metres}), number(now),
                     number(job.runId), text(job.claim)})
                   .affected() == 1;
    };
    if (!f.verified) {
        // Returning here without a commit undoes nothing but an update that matched no row.
        if (!mark("rejected", f.verdict, f.reason, 0)) return FinishOutcome::LeaseLost;
        t.commit();
        return FinishOutcome::Rejected;
    }
    if (!mark("verified", "verified", "", f.metres)) return FinishOutcome::LeaseLost;
    // The fingerprint's key decides between two workers verifying the same run at once.
    const auto taken = c->run("INSERT INTO fingerprints(fingerprint, run_id) VALUES($1, $2) ON CONFLICT DO NOTHING",
                              {bytes(f.fingerprint), number(job.runId)});
    // No row inserted means the fingerprint belongs to another run. If that run's transaction is
    // still open, the insert waits for it to end, so of two workers with the same run only one
    // gets past this point.
    if (taken.affected() == 0) {
        const auto q =
            c->run("SELECT r.install_id FROM fingerprints f JOIN runs r ON r.id = f.run_id WHERE f.fingerprint = $1",
                   {bytes(f.fingerprint)});
        const bool other = q.rows() > 0 && q.integer(0, 0) != job.installId;
        // Overwrites the 'verified' set a moment ago in this same transaction, so nobody else sees
        // that status. The claim is already cleared and the row locked, which is why the id alone
        // is enough here.
        c->run("UPDATE runs SET status = 'rejected', verdict = 'duplicate', reason = $1, metres = 0 WHERE id = $2",
               {text(other ? "the same run was sent by another install" : "the same run is ranked already"),
                number(job.runId)});
        t.commit();
        return FinishOutcome::Duplicate;
    }
    // Every ranked run gets a row here, while bests keeps one per install, board and period. The
    // total below needs them all.
    c->run("INSERT INTO scores(run_id, install_id, metres, at) VALUES($1, $2, $3, $4)",
           {number(job.runId), number(job.installId), number(std::int64_t{f.metres}), number(job.receivedAt)});
    // These board names are written out, while the reading methods use boardName(); the two must
    // agree or a board would come up empty. The all-time board has no period. Day and week come
    // from the time of receipt, so a run received just before midnight and verified just after
    // counts for the day it came in.
    upsertBest(*c, "all", "", job, f.metres);
    upsertBest(*c, "today", dayOf(job.receivedAt), job, f.metres);
    upsertBest(*c, "week", weekOf(job.receivedAt), job, f.metres);
    // The daily board goes by the day on the ticket, whenever the run arrives. A ticket with no
    // day skips it.
    if (!job.ticket.daily.empty()) upsertBest(*c, "daily", job.ticket.daily, job, f.metres);
    // The score inserted above is already in the sum: with 300 and 200 stored before and 500 now,
    // the total is 1000.
    const double total =
        c->run("SELECT COALESCE(SUM(metres), 0) FROM scores WHERE install_id = $1", {number(job.installId)}).real(0, 0);
    // Slots count from 1. Those measured in characters can't be worked out from metres and are
    // skipped; raiseAchievement can set them.
    for (int slot = 1; slot <= achievements::kSlots; ++slot) {
        const auto measure = achievements::slot(slot).measure;
        if (measure == achievements::Measure::Characters) continue;
        const double value = measure == achievements::Measure::RunMetres ? f.metres : total;
        const double percent = achievements::percentFor(slot, value);
        // A slot without progress gets no row, so achievements() leaves it out of its list.
        if (percent > 0.0) raise(*c, job.installId, slot, percent, now);
    }
    t.commit();
    return FinishOutcome::Ranked;
}

// The claim is checked as in finishJob: if another worker has taken the run since, nothing changes
// and the caller isn't told. One statement is enough, so there is no transaction.
void PgStore::giveUpJob(const Job& job, const std::string& reason, double now) {
    auto c = borrow();
    c->run(
        "UPDATE runs SET status = 'rejected', verdict = 'unfinished', reason = $1, claim = NULL, lease_until = NULL, "
        "finished_at = $2 WHERE id = $3 AND claim = $4",
        {text(reason), number(now), number(job.runId), text(job.claim)});
}

// The inner query cuts the page out of bests before names are joined, so only the rows of that
// page are looked up in installs. The outer ORDER BY repeats the order because a join doesn't keep
// it. Ties go to the earlier time, then the lower id, which leaves no two rows equal and keeps
// pages from overlapping on unchanged data.
std::vector<BoardEntry> PgStore::board(Board board, const std::string& period, std::int64_t offset, int limit) {
    auto c = borrow();
    const auto q = c->run(
        "SELECT b.install_id, COALESCE(i.name, ''), b.metres, b.run_id, b.at FROM (SELECT install_id, metres, run_id, "
        "at" +
            std::string(kBoardCountFrom) +
            " ORDER BY metres DESC, at, install_id LIMIT $3 OFFSET $4) b JOIN installs i ON i.id = b.install_id "
            "ORDER BY b.metres DESC, b.at, b.install_id",
        {text(boardName(board)), text(period), number(std::int64_t{limit}), number(offset)});
    std::vector<BoardEntry> out;
    for (int i = 0; i < q.rows(); ++i) {
        BoardEntry e;
        // Ranks go on from the pages before: with an offset of 20, the first row is 21.
        e.rank = offset + i + 1;
        e.installId = q.integer(i, 0);
        e.name = q.text(i, 1);
        e.metres = static_cast<int>(q.integer(i, 2));
        e.runId = q.integer(i, 3);
        e.at = q.real(i, 4);
        out.push_back(e);
    }
    return out;
}

// The rank is the number of entries ahead plus one, and the conditions of the count spell out the
// ORDER BY of board(). With two longer runs and one of equal metres but earlier, the count is 3
// and the rank 4. Change one order and the other has to follow. A banned install has no entry and
// no rank.
std::optional<BoardEntry> PgStore::bestOf(Board board, const std::string& period, std::int64_t installId) {
    auto c = borrow();
    const auto q = c->run(
        "SELECT b.install_id, COALESCE(i.name, ''), b.metres, b.run_id, b.at FROM bests b JOIN installs i ON "
        "i.id = b.install_id WHERE b.board = $1 AND b.period = $2 AND i.banned = 0 AND b.install_id = $3",
        {text(boardName(board)), text(period), number(installId)});
    if (q.rows() == 0) return std::nullopt;
    BoardEntry e;
    e.installId = q.integer(0, 0);
    e.name = q.text(0, 1);
    e.metres = static_cast<int>(q.integer(0, 2));
    e.runId = q.integer(0, 3);
    e.at = q.real(0, 4);
    const auto above = c->run(
        std::string("SELECT COUNT(*)") + kBoardCountFrom +
            " AND (b.metres > $3 OR (b.metres = $3 AND (b.at < $4 OR (b.at = $4 AND "
            "b.install_id < $5))))",
        {text(boardName(board)), text(period), number(std::int64_t{e.metres}), number(e.at), number(e.installId)});
    e.rank = above.integer(0, 0) + 1;
    return e;
}

// The connection is borrowed inside the lambda, so a size that sizes_ answers without calling it
// costs no connection. The key joins board and period, since each pair has its own count.
std::int64_t PgStore::boardSize(Board board, const std::string& period) {
    return sizes_.get(std::string(boardName(board)) + "/" + period, [&] {
        auto c = borrow();
        return c->run(std::string("SELECT COUNT(*)") + kBoardCountFrom, {text(boardName(board)), text(period)})
            .integer(0, 0);
    });
}

void PgStore::raiseAchievement(std::int64_t installId, int slot, double percent, double now) {
    auto c = borrow();
    raise(*c, installId, slot, percent, now);
}

// Slots with no progress are absent from the list, not present as zero.
std::vector<AchievementProgress> PgStore::achievements(std::int64_t installId) {
    auto c = borrow();
    const auto q =
        c->run("SELECT slot, percent FROM achievements WHERE install_id = $1 ORDER BY slot", {number(installId)});
    std::vector<AchievementProgress> out;
    for (int i = 0; i < q.rows(); ++i) out.push_back({static_cast<int>(q.integer(i, 0)), q.real(i, 1)});
    return out;
}

// The adding happens in the database, so two servers counting the same event at once lose neither.
// The properties are compared as text: the same ones written in another order count as another
// row.
void PgStore::countEvent(const std::string& day, const std::string& name, const std::string& properties) {
    auto c = borrow();
    c->run(
        "INSERT INTO event_totals(day, name, properties, count) VALUES($1, $2, $3, 1) "
        "ON CONFLICT (day, name, properties) DO UPDATE SET count = event_totals.count + 1",
        {text(day), text(name), text(properties)});
}

nlohmann::json PgStore::eventTotals(const std::string& day) {
    auto c = borrow();
    const auto q = c->run("SELECT name, properties, count FROM event_totals WHERE day = $1 ORDER BY name, properties",
                          {text(day)});
    // Made an array from the start, so that a day without events gives [] and not null. The parse
    // below is told not to throw: text that isn't JSON becomes a discarded value and the rest of
    // the list survives.
    auto out = nlohmann::json::array();
    for (int i = 0; i < q.rows(); ++i) {
        out.push_back({{"name", q.text(i, 0)},
                       {"properties", nlohmann::json::parse(q.text(i, 1), nullptr, false)},
                       {"count", q.integer(i, 2)}});
    }
    return out;
}

nlohmann::json PgStore::exportInstall(std::int64_t installId) {
    auto c = borrow();
    nlohmann::json out;
    const auto who =
        c->run(std::string("SELECT ") + kInstallColumns + " FROM installs WHERE id = $1", {number(installId)});
    // The null pointer turns into a JSON null, which is how a caller sees that there is no such
    // install.
    if (who.rows() == 0) return nullptr;
    const Install i = readInstall(who, 0);
    out["install"] = {{"id", i.id}, {"name", i.name}, {"created_at", timeText(i.createdAt)}};
    // Each list is set to an empty array before it is filled, here and below, so that its key is
    // there even for an install with nothing in it.
    out["runs"] = nlohmann::json::array();
    const auto runs = c->run(std::string("SELECT ") + kRunColumns + " FROM runs WHERE install_id = $1 ORDER BY id",
                             {number(installId)});
    for (int r = 0; r < runs.rows(); ++r) out["runs"].push_back(runJson(readRun(runs, r)));
    out["run_tokens"] = nlohmann::json::array();
    // The token itself is not selected, so the export lists the tickets by seed, day and time
    // only.
    const auto tickets = c->run(
        "SELECT seed, daily, issued_at FROM run_tickets WHERE install_id = $1 ORDER BY issued_at", {number(installId)});
    for (int r = 0; r < tickets.rows(); ++r) {
        out["run_tokens"].push_back({{"seed", tickets.integer(r, 0)},
                                     {"daily", tickets.text(r, 1)},
                                     {"issued_at", timeText(tickets.real(r, 2))}});
    }
    out["board_entries"] = nlohmann::json::array();
    const auto bests =
        c->run("SELECT board, period, metres, run_id FROM bests WHERE install_id = $1 ORDER BY board, period",
               {number(installId)});
    for (int r = 0; r < bests.rows(); ++r) {
        out["board_entries"].push_back({{"board", bests.text(r, 0)},
                                        {"period", bests.text(r, 1)},
                                        {"metres", bests.integer(r, 2)},
                                        {"run", bests.integer(r, 3)}});
    }
    out["achievements"] = nlohmann::json::array();
    const auto progress =
        c->run("SELECT slot, percent FROM achievements WHERE install_id = $1 ORDER BY slot", {number(installId)});
    for (int r = 0; r < progress.rows(); ++r) {
        out["achievements"].push_back({{"slot", progress.integer(r, 0)}, {"percent", progress.real(r, 1)}});
    }
    return out;
}

// The cascades remove the install's tickets, runs, fingerprints, scores, bests and achievements
// with it. event_totals names no install and stays. The count covers the installs row alone, not
// the cascaded ones, so 1 means it existed.
bool PgStore::deleteInstall(std::int64_t installId) {
    auto c = borrow();
    return c->run("DELETE FROM installs WHERE id = $1", {number(installId)}).affected() == 1;
}

// Runs being verified are counted too, since they may yet return to the queue when their lease
// runs out.
std::int64_t PgStore::queueDepth() {
    auto c = borrow();
    return c->run("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'verifying')").integer(0, 0);
}

double PgStore::oldestQueuedAt() {
    auto c = borrow();
    const auto q = c->run("SELECT MIN(received_at) FROM runs WHERE status IN ('queued', 'verifying')");
    // MIN over no rows still returns one row, holding NULL. It becomes 0, which stands for an
    // empty queue.
    return q.isNull(0, 0) ? 0.0 : q.real(0, 0);
}

// The LEFT JOIN keeps installs without runs, as one row whose run columns are NULL. COUNT(r.id)
// skips that NULL and gives 0, where COUNT(*) would give 1; the filtered counts see no matching
// status and give 0 as well.
std::vector<InstallSummary> PgStore::listInstalls() {
    auto c = borrow();
    const auto q = c->run(
        "SELECT i.id, COALESCE(i.name, ''), i.banned, i.created_at, COUNT(r.id), "
        "COUNT(*) FILTER (WHERE r.status = 'verified'), COUNT(*) FILTER (WHERE r.status = 'rejected'), "
        "COALESCE(MAX(CASE WHEN r.status = 'verified' THEN r.metres END), 0) "
        "FROM installs i LEFT JOIN runs r ON r.install_id = i.id GROUP BY i.id ORDER BY i.id");
    std::vector<InstallSummary> out;
    for (int r = 0; r < q.rows(); ++r) {
        InstallSummary s;
        s.install = readInstall(q, r);
        s.runs = q.integer(r, 4);
        s.verified = q.integer(r, 5);
        s.rejected = q.integer(r, 6);
        s.best = static_cast<int>(q.integer(r, 7));
        out.push_back(s);
    }
    return out;
}

// Ids are compared as text, so a word that isn't a number is simply no id and can still match a
// name. Names must match exactly. When both match, the lowest id wins: if install 7 is named "12",
// then "12" finds 7 and not install 12.
std::optional<std::int64_t> PgStore::findInstall(const std::string& idOrName) {
    auto c = borrow();
    const auto q = c->run("SELECT id FROM installs WHERE CAST(id AS TEXT) = $1 OR name = $1 ORDER BY id LIMIT 1",
                          {text(idOrName)});
    if (q.rows() == 0) return std::nullopt;
    return q.integer(0, 0);
}

// Only the flag changes. Scores and bests stay stored and are filtered when read, so lifting a ban
// brings the entries back. The count includes a row that already had this value, so false means
// there is no such install.
bool PgStore::setBanned(std::int64_t installId, bool banned) {
    auto c = borrow();
    return c->run("UPDATE installs SET banned = $1 WHERE id = $2",
                  {number(std::int64_t{banned ? 1 : 0}), number(installId)})
               .affected() == 1;
}

// Every refusal is listed, including duplicates and runs that were given up, newest id first.
std::vector<SubmittedRun> PgStore::rejections(int limit) {
    auto c = borrow();
    const auto q =
        c->run(std::string("SELECT ") + kRunColumns + " FROM runs WHERE status = 'rejected' ORDER BY id DESC LIMIT $1",
               {number(std::int64_t{limit})});
    std::vector<SubmittedRun> out;
    for (int r = 0; r < q.rows(); ++r) out.push_back(readRun(q, r));
    return out;
}

// The verdicts are sorted out here in code because isReplayVerdict isn't known to SQL. FOR UPDATE
// keeps the rows from changing between that look and the update, and the single commit puts all of
// the chosen runs back at once.
std::int64_t PgStore::requeueReplayRejections() {
    auto c = borrow();
    pg::Transaction t(*c);
    const auto q = c->run("SELECT id, verdict FROM runs WHERE status = 'rejected' FOR UPDATE");
    std::int64_t count = 0;
    for (int r = 0; r < q.rows(); ++r) {
        if (!isReplayVerdict(q.text(r, 1))) continue;
        // The claim and the lease need no reset, since finishJob and giveUpJob cleared them on
        // refusing the run. Attempts start again from 0.
        c->run("UPDATE runs SET status = 'queued', verdict = '', reason = '', attempts = 0 WHERE id = $1",
               {number(q.integer(r, 0))});
        ++count;
    }
    t.commit();
    return count;
}

}  // namespace zintaro::server
