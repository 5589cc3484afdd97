// The SQLite store: its migrations, and each call as prepared statements on a borrowed connection.
#include "server/sqlite_store.h"

#include <array>
#include <chrono>

#include "server/achievements.h"
#include "server/clock.h"
#include "server/crypto.h"
#include "server/pg_store.h"
#include "server/store_common.h"

namespace zintaro::server {

namespace {

// Each migration brings the schema from the version before it to its own; never edit one once shipped.
const std::array<const char*, kSchemaVersion> kMigrations = {
    R"sql(
CREATE TABLE installs(
  id INTEGER PRIMARY KEY,
  token_hash BLOB NOT NULL UNIQUE,
  created_at REAL NOT NULL,
  name TEXT,
  name_key TEXT UNIQUE,
  banned INTEGER NOT NULL DEFAULT 0);
CREATE TABLE run_tickets(
  token TEXT PRIMARY KEY,
  install_id INTEGER NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  seed INTEGER NOT NULL,
  daily TEXT NOT NULL DEFAULT '',
  issued_at REAL NOT NULL);
CREATE INDEX run_tickets_install ON run_tickets(install_id);
CREATE TABLE daily_seeds(day TEXT PRIMARY KEY, seed INTEGER NOT NULL);
CREATE TABLE runs(
  id INTEGER PRIMARY KEY,
  install_id INTEGER NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  body_hash BLOB NOT NULL,
  body BLOB NOT NULL,
  ticket TEXT NOT NULL UNIQUE REFERENCES run_tickets(token) ON DELETE CASCADE,
  received_at REAL NOT NULL,
  status TEXT NOT NULL DEFAULT 'queued',
  verdict TEXT NOT NULL DEFAULT '',
  reason TEXT NOT NULL DEFAULT '',
  metres INTEGER NOT NULL DEFAULT 0,
  claim TEXT,
  lease_until REAL,
  attempts INTEGER NOT NULL DEFAULT 0,
  finished_at REAL NOT NULL DEFAULT 0,
  UNIQUE(install_id, body_hash));
CREATE INDEX runs_queue ON runs(status, id);
CREATE INDEX runs_install ON runs(install_id, status);
CREATE TABLE fingerprints(
  fingerprint BLOB PRIMARY KEY,
  run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE);
CREATE INDEX fingerprints_run ON fingerprints(run_id);
CREATE TABLE scores(
  run_id INTEGER PRIMARY KEY REFERENCES runs(id) ON DELETE CASCADE,
  install_id INTEGER NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  metres INTEGER NOT NULL,
  at REAL NOT NULL);
CREATE INDEX scores_install ON scores(install_id);
CREATE TABLE bests(
  board TEXT NOT NULL,
  period TEXT NOT NULL,
  install_id INTEGER NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  metres INTEGER NOT NULL,
  run_id INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
  at REAL NOT NULL,
  PRIMARY KEY(board, period, install_id));
CREATE INDEX bests_rank ON bests(board, period, metres DESC, at, install_id);
CREATE INDEX bests_run ON bests(run_id);
CREATE TABLE achievements(
  install_id INTEGER NOT NULL REFERENCES installs(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  percent REAL NOT NULL,
  updated_at REAL NOT NULL,
  PRIMARY KEY(install_id, slot));
CREATE TABLE event_totals(
  day TEXT NOT NULL,
  name TEXT NOT NULL,
  properties TEXT NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY(day, name, properties));
)sql",
    // The few banned installs, found without reading every install.
    R"sql(
CREATE INDEX installs_banned ON installs(id) WHERE banned = 1;
)sql",
};

// The order is a contract with readRun, which reads by position. The body is left out, so that
// lists of runs do not load it.
constexpr const char* kRunColumns =
    "id, install_id, status, verdict, reason, metres, received_at, finished_at, attempts, body_hash";

// Expects a query that selects kRunColumns and stands on a row. The hash is stored as raw bytes
// and leaves here as hex.
SubmittedRun readRun(const sqlite::Query& q) {
    SubmittedRun r;
    r.id = q.integer(0);
    r.installId = q.integer(1);
    r.status = statusFrom(q.text(2));
    r.verdict = q.text(3);
    r.reason = q.text(4);
    r.metres = static_cast<int>(q.integer(5));
    r.receivedAt = q.real(6);
    r.finishedAt = q.real(7);
    r.attempts = static_cast<int>(q.integer(8));
    r.bodyHash = toHex(q.text(9));
    return r;
}

}  // namespace

// The spellings match the literals that the SQL in this file writes to runs.status and compares
// with, so neither can change alone. The return after the switch covers a value outside the enum.
const char* statusName(RunStatus status) {
    switch (status) {
        case RunStatus::Queued: return "queued";
        case RunStatus::Verifying: return "verifying";
        case RunStatus::Verified: return "verified";
        case RunStatus::Rejected: return "rejected";
    }
    return "queued";
}

// These are the keys under which finishJob files entries in bests. A name that differed from the
// one passed to upsertBest would make that board read as empty.
const char* boardName(Board board) {
    switch (board) {
        case Board::AllTime: return "all";
        case Board::Today: return "today";
        case Board::Week: return "week";
        case Board::Daily: return "daily";
    }
    return "all";
}

// Picks the store by prefix: sqlite:data/runs.db opens the file data/runs.db, a postgres URL is
// passed on whole, and anything else is taken as a SQLite file name. Nothing derived from
// std::exception escapes; the caller gets a null store with the message instead and has to check
// for it.
StoreOpening openStore(const std::string& url) {
    std::string file = url;
    if (file.rfind("sqlite:", 0) == 0) file = file.substr(7);
    if (file.rfind("postgresql://", 0) == 0 || file.rfind("postgres://", 0) == 0) {
        try {
            return {std::make_unique<PgStore>(file), ""};
        } catch (const std::exception& e) { return {nullptr, e.what()}; }
    }
    try {
        return {std::make_unique<SqliteStore>(file), ""};
    } catch (const std::exception& e) { return {nullptr, e.what()}; }
}

// The pool's factory captures this and reads file_ whenever it is called, so the store has to stay
// at one address. The first connection is opened and migrated by hand before it joins the pool, so
// no call can borrow a connection to an old schema, and a failed migration fails the construction.
SqliteStore::SqliteStore(const std::string& file)
    : file_(file), pool_([this] { return std::make_unique<sqlite::Connection>(file_); }) {
    auto first = std::make_unique<sqlite::Connection>(file_);
    migrate(*first);
    pool_.add(std::move(first));
}

// Runs the missing steps and records the new version in one transaction, so a failure halfway
// leaves both the old schema and the old number in place.
void SqliteStore::migrate(sqlite::Connection& c) {
    c.execute("CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)");
    // The write lock is taken before the version is read. A second process opening the same file
    // waits here and then sees the finished version, instead of applying the same steps again.
    sqlite::Transaction t(c);
    int version = 0;
    bool hasRow = false;
    {
        // The enclosing block ends the query, which resets its statement before the schema is
        // changed.
        auto q = c.query("SELECT version FROM schema_version");
        if (q.step()) {
            version = static_cast<int>(q.integer(0));
            hasRow = true;
        }
    }
    if (version > kSchemaVersion) {
        throw sqlite::Error("the database has schema version " + std::to_string(version) +
                                ", newer than this server's " + std::to_string(kSchemaVersion),
                            1);
    }
    // kMigrations[v] leads from version v to v + 1: a new database starts at index 0 with the
    // tables, while one at version 1 starts at index 1 with the index on banned installs.
    for (int v = version; v < kSchemaVersion; ++v) c.execute(kMigrations[static_cast<std::size_t>(v)]);
    // schema_version holds a single row. A missing row means a new database and is inserted; later
    // upgrades overwrite it, and an up-to-date database is not written to.
    if (!hasRow) {
        c.query("INSERT INTO schema_version(version) VALUES(?)").bind(kSchemaVersion).run();
    } else if (version != kSchemaVersion) {
        c.query("UPDATE schema_version SET version = ?").bind(kSchemaVersion).run();
    }
    t.commit();
}

// A token hash that is already stored violates the UNIQUE column and surfaces as sqlite::Error.
std::int64_t SqliteStore::createInstall(const std::string& tokenHash, double now) {
    auto c = borrow();
    c->query("INSERT INTO installs(token_hash, created_at) VALUES(?, ?)").bindBlob(tokenHash).bind(now).run();
    // SQLite keeps the last row id per connection, so it has to be read from the connection that
    // did the insert, before that goes back to the pool.
    return c->lastInsertId();
}

namespace {
// readInstall takes these four columns by position, and listInstalls selects the same four first
// so that it can use it too. An install that has no name yet reads as an empty name.
constexpr const char* kInstallColumns = "id, COALESCE(name, ''), banned, created_at";
Install readInstall(const sqlite::Query& q) { return Install{q.integer(0), q.text(1), q.integer(2) != 0, q.real(3)}; }
}  // namespace

std::optional<Install> SqliteStore::installByTokenHash(const std::string& tokenHash) {
    auto c = borrow();
    auto q = c->query(std::string("SELECT ") + kInstallColumns + " FROM installs WHERE token_hash = ?");
    // The column holds blobs, and SQLite does not consider a text equal to a blob of the same
    // bytes, so binding this as text would find nothing.
    q.bindBlob(tokenHash);
    if (!q.step()) return std::nullopt;
    return readInstall(q);
}

std::optional<Install> SqliteStore::install(std::int64_t id) {
    auto c = borrow();
    auto q = c->query(std::string("SELECT ") + kInstallColumns + " FROM installs WHERE id = ?");
    q.bind(id);
    if (!q.step()) return std::nullopt;
    return readInstall(q);
}

// Leaves the uniqueness check to the UNIQUE name_key column, so two installs asking for the same
// key at once cannot both get it. False means that a constraint refused the write; other errors
// are passed on. An id that matches no install changes nothing and still returns true.
bool SqliteStore::setName(std::int64_t installId, const std::string& name, const std::string& key) {
    auto c = borrow();
    try {
        c->query("UPDATE installs SET name = ?, name_key = ? WHERE id = ?").bind(name).bind(key).bind(installId).run();
    } catch (const sqlite::Error& e) {
        if (e.isConstraint()) return false;
        throw;
    }
    return true;
}

// The install has to exist and the token has to be new, else a constraint throws. The seed is
// widened to 64 bits, since the upper half of the unsigned 32-bit range does not fit a signed int.
void SqliteStore::addTicket(const RunTicket& t) {
    auto c = borrow();
    c->query("INSERT INTO run_tickets(token, install_id, seed, daily, issued_at) VALUES(?, ?, ?, ?, ?)")
        .bind(t.token)
        .bind(t.installId)
        .bind(static_cast<std::int64_t>(t.seed))
        .bind(t.daily)
        .bind(t.issuedAt)
        .run();
}

// The first candidate stored for a day wins: if one caller offers 7 and a later one 9, both get 7.
std::uint32_t SqliteStore::dailySeed(const std::string& day, std::uint32_t candidate) {
    auto c = borrow();
    c->query("INSERT OR IGNORE INTO daily_seeds(day, seed) VALUES(?, ?)")
        .bind(day)
        .bind(static_cast<std::int64_t>(candidate))
        .run();
    // Read back in all cases, as the insert may have been ignored. No transaction is needed: the
    // row exists by now, and nothing in this store changes or deletes it.
    auto q = c->query("SELECT seed FROM daily_seeds WHERE day = ?");
    q.bind(day);
    q.step();
    return static_cast<std::uint32_t>(q.integer(0));
}

SubmitOutcome SqliteStore::submitRun(std::int64_t installId, const std::string& bodyHash, const std::string& body,
                                     const std::string& ticket, double now) {
    auto c = borrow();
    // Holding the write lock from here makes the checks and the insert one unit, so two
    // submissions cannot both pass with one ticket. It is declared after the borrowed connection
    // and so destroyed first: an early return rolls back before the connection is given up.
    sqlite::Transaction t(*c);
    {
        // Checked before the ticket, so that sending the same body again returns the id of the run
        // already held, where the ticket test would answer TicketUsed.
        auto held = c->query("SELECT id FROM runs WHERE install_id = ? AND body_hash = ?");
        held.bind(installId).bindBlob(bodyHash);
        if (held.step()) return {SubmitOutcome::AlreadyHeld, held.integer(0)};
    }
    {
        // The ticket has to belong to this install; one issued to another install is answered the
        // same way as one that does not exist.
        auto q = c->query("SELECT 1 FROM run_tickets WHERE token = ? AND install_id = ?");
        q.bind(ticket).bind(installId);
        if (!q.step()) return {SubmitOutcome::TicketUnknown, 0};
    }
    {
        // Answers with the run that used the ticket. Without this test the UNIQUE ticket column
        // would still refuse the insert, but as an exception.
        auto used = c->query("SELECT id FROM runs WHERE ticket = ?");
        used.bind(ticket);
        if (used.step()) return {SubmitOutcome::TicketUsed, used.integer(0)};
    }
    {
        auto waiting = c->query("SELECT COUNT(*) FROM runs WHERE install_id = ? AND status IN ('queued', 'verifying')");
        waiting.bind(installId);
        waiting.step();
        // If the limit were 3, an install with two waiting runs could add a third, and the next
        // would be refused until one of them is finished. The refusal stores nothing, so the
        // ticket remains usable.
        if (waiting.integer(0) >= kMostWaitingRuns) return {SubmitOutcome::TooManyWaiting, 0};
    }
    // Status and attempts are left to the column defaults, 'queued' and 0, which is what makes the
    // run visible to claimJob.
    c->query("INSERT INTO runs(install_id, body_hash, body, ticket, received_at) VALUES(?, ?, ?, ?, ?)")
        .bind(installId)
        .bindBlob(bodyHash)
        .bindBlob(body)
        .bind(ticket)
        .bind(now)
        .run();
    const std::int64_t id = c->lastInsertId();
    t.commit();
    return {SubmitOutcome::Accepted, id};
}

std::optional<SubmittedRun> SqliteStore::run(std::int64_t runId) {
    auto c = borrow();
    auto q = c->query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE id = ?");
    q.bind(runId);
    if (!q.step()) return std::nullopt;
    return readRun(q);
}

// Newest first, as ids grow with each insert. SQLite reads a negative LIMIT as no limit.
std::vector<SubmittedRun> SqliteStore::runsOf(std::int64_t installId, int limit) {
    auto c = borrow();
    auto q =
        c->query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE install_id = ? ORDER BY id DESC LIMIT ?");
    q.bind(installId).bind(limit);
    std::vector<SubmittedRun> out;
    while (q.step()) out.push_back(readRun(q));
    return out;
}

// A run that does not exist, one that is not verified and one whose install is banned all give an
// empty result, so the caller cannot tell them apart.
std::optional<std::string> SqliteStore::verifiedRunBody(std::int64_t runId) {
    auto c = borrow();
    auto q = c->query(
        "SELECT r.body FROM runs r JOIN installs i ON i.id = r.install_id "
        "WHERE r.id = ? AND r.status = 'verified' AND i.banned = 0");
    q.bind(runId);
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

// Picks and marks a run in a single UPDATE under the write lock, so two workers cannot take the
// same one. Besides queued runs it takes those whose lease has run out, which is how work left by
// a stopped worker comes back. An empty result means that nothing can be claimed now.
std::optional<Job> SqliteStore::claimJob(double now, double leaseSeconds, const std::string& claim) {
    auto c = borrow();
    sqlite::Transaction t(*c);
    Job job;
    {
        // Claimed at 100 with a lease of 30, a run is held until 130; at 130 it still counts as
        // held, after that it can be claimed again with attempts one higher. The NOT EXISTS part
        // lets an install have one live lease at a time: with runs 5 and 6 from one install and 7
        // from another, the claim after 5 takes 7, so a busy install does not hold up the rest.
        auto q = c->query(
            "UPDATE runs SET status = 'verifying', claim = ?1, lease_until = ?2 + ?3, attempts = attempts + 1 "
            "WHERE id = (SELECT r.id FROM runs r WHERE (r.status = 'queued' OR (r.status = 'verifying' AND "
            "r.lease_until < ?2)) AND NOT EXISTS (SELECT 1 FROM runs o WHERE o.install_id = r.install_id AND "
            "o.status = 'verifying' AND o.lease_until >= ?2 AND o.id <> r.id) ORDER BY r.id LIMIT 1) "
            "RETURNING id, install_id, body, ticket, received_at, attempts");
        q.bind(claim).bind(now).bind(leaseSeconds);
        if (!q.step()) return std::nullopt;
        job.runId = q.integer(0);
        job.installId = q.integer(1);
        job.body = q.text(2);
        job.ticket.token = q.text(3);
        job.receivedAt = q.real(4);
        job.attempts = static_cast<int>(q.integer(5));
        // Steps the UPDATE to its end, so that no statement is still in progress when the
        // transaction commits.
        q.run();
    }
    {
        // The run row has just the token, so the rest of the ticket is read here, inside the same
        // transaction. finishJob needs its daily text.
        auto q = c->query("SELECT install_id, seed, daily, issued_at FROM run_tickets WHERE token = ?");
        q.bind(job.ticket.token);
        if (q.step()) {
            job.ticket.installId = q.integer(0);
            job.ticket.seed = static_cast<std::uint32_t>(q.integer(1));
            job.ticket.daily = q.text(2);
            job.ticket.issuedAt = q.real(3);
        }
    }
    // The claim travels with the job: finishJob and giveUpJob write to the run's row only while it
    // still carries this text.
    job.claim = claim;
    t.commit();
    return job;
}

namespace {

// Keeps one row per board, period and install, replaced only by a strictly better run. With 500
// stored, another 500 changes nothing, so the entry keeps its earlier time and its place among
// equals; 501 replaces metres, run and time together. The time is when the run was received, not
// when it was verified.
void upsertBest(sqlite::Connection& c, const char* board, const std::string& period, const Job& job, int metres) {
    c.query(
         "INSERT INTO bests(board, period, install_id, metres, run_id, at) VALUES(?, ?, ?, ?, ?, ?) "
         "ON CONFLICT(board, period, install_id) DO UPDATE SET metres = excluded.metres, run_id = excluded.run_id, "
         "at = excluded.at WHERE excluded.metres > bests.metres")
        .bind(board)
        .bind(period)
        .bind(job.installId)
        .bind(metres)
        .bind(job.runId)
        .bind(job.receivedAt)
        .run();
}

// Progress only goes up: with 40 stored, a 30 leaves both the percent and its updated_at as they
// are. This lets finishJob call it after each ranked run without reading the old value.
void raise(sqlite::Connection& c, std::int64_t installId, int slot, double percent, double now) {
    c.query(
         "INSERT INTO achievements(install_id, slot, percent, updated_at) VALUES(?, ?, ?, ?) "
         "ON CONFLICT(install_id, slot) DO UPDATE SET percent = excluded.percent, updated_at = excluded.updated_at "
         "WHERE excluded.percent > achievements.percent")
        .bind(installId)
        .bind(slot)
        .bind(percent)
        .bind(now)
        .run();
}

}  // namespace

// Settles a claimed run in one transaction: status, fingerprint, score, board entries and
// achievements are stored together or not at all. Every return before a commit rolls back, and so
// does an exception, which leaves the run under its lease to be claimed again later.
FinishOutcome SqliteStore::finishJob(const Job& job, const Finding& f, double now) {
    auto c = borrow();
    sqlite::Transaction t(*c);
    // Writes the result only if the run is still being verified under this job's claim. If the
    // lease ran out and another worker claimed the run under a different text, no row matches and
    // the late result is dropped as LeaseLost. A lease that has run out but was not taken over
    // still passes, as the time is not tested.
    auto mark = [&](const char* status, const std::string& verdict, const std::string& reason, int metres) {
        c->query(
             "UPDATE runs SET status = ?, verdict = ?, reason = ?, metres = ?, claim = NULL, lease_until = NULL, "
             "finished_at = ? WHERE id = ? AND claim = ? AND status = 'verifying'")
            .bind(status)
            .bind(verdict)
            .bind(reason)
            .bind(metres)
            .bind(now)
            .bind(job.runId)
            .bind(job.claim)
            .run();
        // The count belongs to the latest write on this connection, so it has to be read before
        // any other statement changes rows.
        return c->changes() == 1;
    };
    if (!f.verified) {
        if (!mark("rejected", f.verdict, f.reason, 0)) return FinishOutcome::LeaseLost;
        t.commit();
        return FinishOutcome::Rejected;
    }
    // Done before the fingerprint test, so a worker that lost its lease stops before touching the
    // other tables. If the run then proves a duplicate, the status is overwritten in the same
    // transaction, and other connections do not see it as verified.
    if (!mark("verified", "verified", "", f.metres)) return FinishOutcome::LeaseLost;
    {
        // The join finds which install owns the run already holding this fingerprint; that decides
        // the reason given below.
        auto q =
            c->query("SELECT r.install_id FROM fingerprints f JOIN runs r ON r.id = f.run_id WHERE f.fingerprint = ?");
        q.bindBlob(f.fingerprint);
        if (q.step()) {
            const bool other = q.integer(0) != job.installId;
            q.run();
            // mark cannot be used again, because it has already cleared the claim it looks for.
            // Matching by id is enough while the write lock is held. The finished_at it set stays.
            c->query("UPDATE runs SET status = 'rejected', verdict = 'duplicate', reason = ?, metres = 0 WHERE id = ?")
                .bind(other ? "the same run was sent by another install" : "the same run is ranked already")
                .bind(job.runId)
                .run();
            t.commit();
            return FinishOutcome::Duplicate;
        }
    }
    c->query("INSERT INTO fingerprints(fingerprint, run_id) VALUES(?, ?)")
        .bindBlob(f.fingerprint)
        .bind(job.runId)
        .run();
    // The primary key makes a second ranking of the same run fail (and roll back) instead of counting twice.
    c->query("INSERT INTO scores(run_id, install_id, metres, at) VALUES(?, ?, ?, ?)")
        .bind(job.runId)
        .bind(job.installId)
        .bind(f.metres)
        .bind(job.receivedAt)
        .run();
    upsertBest(*c, "all", "", job, f.metres);
    // Day and week come from the time of receipt, so a run that waits in the queue past midnight
    // still counts for the period in which it arrived.
    upsertBest(*c, "today", dayOf(job.receivedAt), job, f.metres);
    upsertBest(*c, "week", weekOf(job.receivedAt), job, f.metres);
    // The period is the daily text of the ticket, not the day of receipt. Runs whose ticket has
    // none do not enter this board.
    if (!job.ticket.daily.empty()) upsertBest(*c, "daily", job.ticket.daily, job, f.metres);
    double total = 0.0;
    {
        // Read after the score was inserted, so the sum includes this run: earlier scores of 300
        // and 200 with a new 500 give 1000.
        auto q = c->query("SELECT COALESCE(SUM(metres), 0) FROM scores WHERE install_id = ?");
        q.bind(job.installId);
        if (q.step()) total = q.real(0);
    }
    // Slots are numbered from 1 up to and including kSlots. Those that measure characters are
    // skipped, as metres say nothing about them.
    for (int slot = 1; slot <= achievements::kSlots; ++slot) {
        const auto measure = achievements::slot(slot).measure;
        if (measure == achievements::Measure::Characters) continue;
        // A RunMetres slot is judged by this run alone, the remaining ones by the install's total.
        const double value = measure == achievements::Measure::RunMetres ? f.metres : total;
        const double percent = achievements::percentFor(slot, value);
        // Zero progress is not stored, so an achievement that was not begun has no row.
        if (percent > 0.0) raise(*c, job.installId, slot, percent, now);
    }
    t.commit();
    return FinishOutcome::Ranked;
}

// Closes a run without a finding, as rejected with the verdict 'unfinished'. If the claim no
// longer matches, because the run was settled or claimed again under another text, the update
// changes nothing and the caller is not told.
void SqliteStore::giveUpJob(const Job& job, const std::string& reason, double now) {
    auto c = borrow();
    c->query(
         "UPDATE runs SET status = 'rejected', verdict = 'unfinished', reason = ?, claim = NULL, lease_until = NULL, "
         "finished_at = ? WHERE id = ? AND claim = ?")
        .bind(reason)
        .bind(now)
        .bind(job.runId)
        .bind(job.claim)
        .run();
}

namespace {
// The board's entries in rank order straight from its index (CROSS JOIN keeps bests the outer loop, so
// a page stops after its rows), the names looked up by key, banned installs left out.
constexpr const char* kBoardFrom =
    " FROM bests b CROSS JOIN installs i ON i.id = b.install_id WHERE b.board = ? AND b.period = ? AND i.banned = 0";
// Shared by the page, the rank and the size of a board, so that all three leave out the same
// banned installs and their numbers agree. The numbered parameters let callers continue with ?3.
constexpr const char* kBoardCountFrom =
    " FROM bests b WHERE b.board = ?1 AND b.period = ?2 AND b.install_id NOT IN (SELECT id FROM installs WHERE "
    "banned = 1)";
// How long the size of a board is kept before it is counted again.
}  // namespace

// The inner query cuts out the page and the outer one adds names. The order is stated twice
// because a join does not promise to keep the order of its subquery.
std::vector<BoardEntry> SqliteStore::board(Board board, const std::string& period, std::int64_t offset, int limit) {
    auto c = borrow();
    // The page is found on the board's index alone; only its own rows then look up their names.
    auto q = c->query(
        "SELECT b.install_id, COALESCE(i.name, ''), b.metres, b.run_id, b.at FROM (SELECT install_id, metres, run_id, "
        "at" +
        std::string(kBoardCountFrom) +
        " ORDER BY metres DESC, at, install_id LIMIT ?3 OFFSET ?4) b CROSS JOIN installs i ON i.id = b.install_id "
        "ORDER BY b.metres DESC, b.at, b.install_id");
    // Bound in the order of the numbers: ?3 is the limit and ?4 the offset.
    q.bind(boardName(board)).bind(period).bind(limit).bind(offset);
    std::vector<BoardEntry> out;
    while (q.step()) {
        BoardEntry e;
        // Ranks continue across pages: with offset 20, the third row has out.size() == 2 and gets
        // rank 23.
        e.rank = offset + static_cast<std::int64_t>(out.size()) + 1;
        e.installId = q.integer(0);
        e.name = q.text(1);
        e.metres = static_cast<int>(q.integer(2));
        e.runId = q.integer(3);
        e.at = q.real(4);
        out.push_back(e);
    }
    return out;
}

// Reads the install's own entry first, then counts the entries ahead of it. The result is empty if
// the install has no entry in this period or is banned.
std::optional<BoardEntry> SqliteStore::bestOf(Board board, const std::string& period, std::int64_t installId) {
    auto c = borrow();
    BoardEntry e;
    {
        auto q = c->query(std::string("SELECT b.install_id, COALESCE(i.name, ''), b.metres, b.run_id, b.at") +
                          kBoardFrom + " AND b.install_id = ?");
        q.bind(boardName(board)).bind(period).bind(installId);
        if (!q.step()) return std::nullopt;
        e.installId = q.integer(0);
        e.name = q.text(1);
        e.metres = static_cast<int>(q.integer(2));
        e.runId = q.integer(3);
        e.at = q.real(4);
    }
    // Ahead means more metres, then an earlier time, then a lower install id, the same three keys
    // that board sorts by; changing one of them alone would make the two disagree. With 700, 500
    // at time 10 and 500 at time 20, the last has two entries ahead and gets rank 3.
    auto q = c->query(std::string("SELECT COUNT(*)") + kBoardCountFrom +
                      " AND (b.metres > ?3 OR (b.metres = ?3 AND (b.at < ?4 OR (b.at = ?4 AND b.install_id < ?5))))");
    q.bind(boardName(board)).bind(period).bind(e.metres).bind(e.at).bind(e.installId);
    q.step();
    e.rank = q.integer(0) + 1;
    return e;
}

// Board and period together form the key under which the size is kept. The connection is borrowed
// inside the callback, so a call answered from a kept size takes none from the pool. The number
// can therefore lag behind the board for a while.
std::int64_t SqliteStore::boardSize(Board board, const std::string& period) {
    return sizes_.get(std::string(boardName(board)) + "/" + period, [&] {
        auto c = borrow();
        auto q = c->query(std::string("SELECT COUNT(*)") + kBoardCountFrom);
        q.bind(boardName(board)).bind(period);
        q.step();
        return q.integer(0);
    });
}

// Goes through the same upsert as finishJob, so a percent that is not above the stored one is
// ignored without notice.
void SqliteStore::raiseAchievement(std::int64_t installId, int slot, double percent, double now) {
    auto c = borrow();
    raise(*c, installId, slot, percent, now);
}

std::vector<AchievementProgress> SqliteStore::achievements(std::int64_t installId) {
    auto c = borrow();
    auto q = c->query("SELECT slot, percent FROM achievements WHERE install_id = ? ORDER BY slot");
    q.bind(installId);
    std::vector<AchievementProgress> out;
    while (q.step()) out.push_back({static_cast<int>(q.integer(0)), q.real(1)});
    return out;
}

// The upsert adds one in a single statement, so events counted at once are not lost. The
// properties are part of the key as plain text: the same pairs written in another order are
// counted in a row of their own.
void SqliteStore::countEvent(const std::string& day, const std::string& name, const std::string& properties) {
    auto c = borrow();
    c->query(
         "INSERT INTO event_totals(day, name, properties, count) VALUES(?, ?, ?, 1) "
         "ON CONFLICT(day, name, properties) DO UPDATE SET count = count + 1")
        .bind(day)
        .bind(name)
        .bind(properties)
        .run();
}

nlohmann::json SqliteStore::eventTotals(const std::string& day) {
    auto c = borrow();
    auto q = c->query("SELECT name, properties, count FROM event_totals WHERE day = ? ORDER BY name, properties");
    q.bind(day);
    // Starts as an array, so that a day without events gives [] and not null.
    auto out = nlohmann::json::array();
    while (q.step()) {
        // Parsing runs with exceptions off, so one malformed text gives a discarded value instead
        // of failing the whole report.
        out.push_back({{"name", q.text(0)},
                       {"properties", nlohmann::json::parse(q.text(1), nullptr, false)},
                       {"count", q.integer(2)}});
    }
    return out;
}

// Collects what is stored under one install, section by section. Each query sits in its own block,
// so its statement is reset before the next begins.
nlohmann::json SqliteStore::exportInstall(std::int64_t installId) {
    auto c = borrow();
    nlohmann::json out;
    {
        auto q = c->query(std::string("SELECT ") + kInstallColumns + " FROM installs WHERE id = ?");
        q.bind(installId);
        // Becomes a JSON null, which tells an unknown install from one that has no runs.
        if (!q.step()) return nullptr;
        const Install i = readInstall(q);
        out["install"] = {{"id", i.id}, {"name", i.name}, {"created_at", timeText(i.createdAt)}};
    }
    // Each section is set to an array before its rows are read; otherwise an install without rows
    // would export null there.
    out["runs"] = nlohmann::json::array();
    {
        auto q = c->query(std::string("SELECT ") + kRunColumns + " FROM runs WHERE install_id = ? ORDER BY id");
        q.bind(installId);
        while (q.step()) out["runs"].push_back(runJson(readRun(q)));
    }
    out["run_tokens"] = nlohmann::json::array();
    {
        // The token text itself is not selected, so the export shows that a ticket was issued
        // without giving out its token.
        auto q = c->query("SELECT seed, daily, issued_at FROM run_tickets WHERE install_id = ? ORDER BY issued_at");
        q.bind(installId);
        while (q.step()) {
            out["run_tokens"].push_back(
                {{"seed", q.integer(0)}, {"daily", q.text(1)}, {"issued_at", timeText(q.real(2))}});
        }
    }
    out["board_entries"] = nlohmann::json::array();
    {
        auto q =
            c->query("SELECT board, period, metres, run_id FROM bests WHERE install_id = ? ORDER BY board, period");
        q.bind(installId);
        while (q.step()) {
            out["board_entries"].push_back(
                {{"board", q.text(0)}, {"period", q.text(1)}, {"metres", q.integer(2)}, {"run", q.integer(3)}});
        }
    }
    out["achievements"] = nlohmann::json::array();
    {
        auto q = c->query("SELECT slot, percent FROM achievements WHERE install_id = ? ORDER BY slot");
        q.bind(installId);
        while (q.step()) out["achievements"].push_back({{"slot", q.integer(0)}, {"percent", q.real(1)}});
    }
    return out;
}

// The cascade works because each Connection turns foreign_keys on when it opens; SQLite keeps that
// setting per connection. Fingerprints go along with the runs they point to.
bool SqliteStore::deleteInstall(std::int64_t installId) {
    auto c = borrow();
    sqlite::Transaction t(*c);
    // The foreign keys take the runs, tokens, scores, board entries and achievements with it.
    c->query("DELETE FROM installs WHERE id = ?").bind(installId).run();
    // SQLite does not count rows removed by foreign key actions here, so the number is 1 for a
    // deleted install however many runs it had, and 0 for an unknown id.
    const bool deleted = c->changes() == 1;
    t.commit();
    return deleted;
}

// Runs being verified count as well as queued ones, since their lease may run out and bring them
// back.
std::int64_t SqliteStore::queueDepth() {
    auto c = borrow();
    auto q = c->query("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'verifying')");
    q.step();
    return q.integer(0);
}

double SqliteStore::oldestQueuedAt() {
    auto c = borrow();
    auto q = c->query("SELECT MIN(received_at) FROM runs WHERE status IN ('queued', 'verifying')");
    q.step();
    // MIN over no rows still yields one row, holding NULL; an empty queue is reported as 0.0.
    return q.isNull(0) ? 0.0 : q.real(0);
}

// The LEFT JOIN keeps installs that have no runs, and COALESCE turns their NULL sums into 0. A
// comparison in SQLite is 1 or 0, so summing it counts matches: verified runs of 400 and 700 and
// one rejected give 3 runs, 2 verified, 1 rejected and a best of 700.
std::vector<InstallSummary> SqliteStore::listInstalls() {
    auto c = borrow();
    auto q = c->query(
        "SELECT i.id, COALESCE(i.name, ''), i.banned, i.created_at, COUNT(r.id), "
        "COALESCE(SUM(r.status = 'verified'), 0), COALESCE(SUM(r.status = 'rejected'), 0), "
        "COALESCE(MAX(CASE WHEN r.status = 'verified' THEN r.metres END), 0) "
        "FROM installs i LEFT JOIN runs r ON r.install_id = i.id GROUP BY i.id ORDER BY i.id");
    std::vector<InstallSummary> out;
    while (q.step()) {
        InstallSummary s;
        // Works because the first four columns are in the order of kInstallColumns; new columns
        // belong after them.
        s.install = readInstall(q);
        s.runs = q.integer(4);
        s.verified = q.integer(5);
        s.rejected = q.integer(6);
        s.best = static_cast<int>(q.integer(7));
        out.push_back(s);
    }
    return out;
}

// Ids are compared as text, so "42" finds install 42 and "042" does not. A name made of digits can
// match too, and the lowest id wins: if install 7 is named "42", the answer is 7. Names have to
// match exactly, as name is compared here and not name_key.
std::optional<std::int64_t> SqliteStore::findInstall(const std::string& idOrName) {
    auto c = borrow();
    auto q = c->query("SELECT id FROM installs WHERE CAST(id AS TEXT) = ? OR name = ? ORDER BY id LIMIT 1");
    q.bind(idOrName).bind(idOrName);
    if (!q.step()) return std::nullopt;
    return q.integer(0);
}

// Changes just the flag: runs and board entries stay stored, and the board queries skip them while
// it is set, so lifting the ban brings them back. SQLite counts a matched row even if its value
// stays the same, so false means that there is no such install.
bool SqliteStore::setBanned(std::int64_t installId, bool banned) {
    auto c = borrow();
    c->query("UPDATE installs SET banned = ? WHERE id = ?").bind(banned ? 1 : 0).bind(installId).run();
    return c->changes() == 1;
}

// Covers every kind of rejection, duplicates and runs given up included, newest id first.
std::vector<SubmittedRun> SqliteStore::rejections(int limit) {
    auto c = borrow();
    auto q = c->query(std::string("SELECT ") + kRunColumns +
                      " FROM runs WHERE status = 'rejected' ORDER BY id DESC LIMIT ?");
    q.bind(limit);
    std::vector<SubmittedRun> out;
    while (q.step()) out.push_back(readRun(q));
    return out;
}

// Sends rejected runs back to the queue when isReplayVerdict accepts their verdict, and returns
// how many. They keep their ids, and as claimJob goes by the lowest id, they come before newer
// queued runs.
std::int64_t SqliteStore::requeueReplayRejections() {
    auto c = borrow();
    sqlite::Transaction t(*c);
    std::vector<std::int64_t> ids;
    {
        // The ids are gathered first and the query is ended before any update, because the updates
        // change the very status this scan selects by.
        auto q = c->query("SELECT id, verdict FROM runs WHERE status = 'rejected'");
        while (q.step()) {
            if (isReplayVerdict(q.text(1))) ids.push_back(q.integer(0));
        }
    }
    for (const std::int64_t id : ids) {
        // Claim and lease were cleared when the run was rejected, so they need no reset here.
        // Attempts start again from 0, as for a newly submitted run.
        c->query("UPDATE runs SET status = 'queued', verdict = '', reason = '', attempts = 0 WHERE id = ?")
            .bind(id)
            .run();
    }
    t.commit();
    return static_cast<std::int64_t>(ids.size());
}

}  // namespace zintaro::server
