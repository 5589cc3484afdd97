// SQLite's C interface behind the connection, query and transaction of sqlite_db.h.
#include "server/sqlite_db.h"

#include <sqlite3.h>

namespace zintaro::server::sqlite {

// Wraps SQLite so that failures arrive as Error exceptions carrying the result code. A Connection
// prepares each SQL text once and lends the statement out as a Query, which binds parameters in
// order, steps, and resets the statement when it is destroyed. Two live Query objects for the same
// text on one connection would share one statement, so a query has to end before its text is used
// again. A Transaction must not outlive its Connection, as its destructor may still run a ROLLBACK
// there.
bool Error::isConstraint() const { return (code & 0xff) == SQLITE_CONSTRAINT; }

Query::Query(Connection& connection, sqlite3_stmt* statement) : connection_(connection), statement_(statement) {}

Query::~Query() {
    // The statement stays in the connection's cache, so it is rewound for its next user. A reset
    // keeps the bound values, hence the separate clearing.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::bind(std::int64_t value) {
    sqlite3_bind_int64(statement_, next_++, value);
    return *this;
}

Query& Query::bind(double value) {
    sqlite3_bind_double(statement_, next_++, value);
    return *this;
}

Query& Query::bind(std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone before the
    // statement is stepped.
    sqlite3_bind_text64(statement_, next_++, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Query& Query::bindBlob(std::string_view bytes) {
    sqlite3_bind_blob64(statement_, next_++, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    return *this;
}

Query& Query::bindNull() {
    sqlite3_bind_null(statement_, next_++);
    return *this;
}

bool Query::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail does not return, which is why this path needs no return value.
    connection_.fail(sqlite3_sql(statement_), rc);
}

void Query::run() {
    while (step()) {}
}

std::int64_t Query::integer(int column) const { return sqlite3_column_int64(statement_, column); }
double Query::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Query::text(int column) const {
    // Reading by pointer and length keeps zero bytes inside a value, so this serves blobs as well
    // as text. The pointer is null for NULL and for an empty blob, and both come back as an empty
    // string.
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (bytes == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

bool Query::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

Connection::Connection(const std::string& file) {
    const int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message, so
        // that is copied before the handle is closed.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error("cannot open " + file + ": " + why, rc);
    }
    sqlite3_busy_timeout(db_, 10000);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
    execute("PRAGMA foreign_keys=ON");
}

Connection::~Connection() {
    // Statements go first, since sqlite3_close refuses to close a connection that still has some.
    for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

Query Connection::query(const std::string& sql) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1), SQLITE_PREPARE_PERSISTENT,
                                          &statement, nullptr);
        if (rc != SQLITE_OK) fail(sql, rc);
        found = prepared_.emplace(sql, statement).first;
    }
    return Query(*this, found->second);
}

void Connection::execute(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw Error("database: " + why, rc);
    }
}

std::int64_t Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Connection::changes() const { return sqlite3_changes(db_); }

void Connection::fail(const std::string& what, int code) const {
    // The extended code is preferred because it says which constraint failed; isConstraint then
    // keeps its low byte: 2067 (UNIQUE) & 0xff = 19, SQLITE_CONSTRAINT.
    throw Error("database: " + std::string(sqlite3_errmsg(db_)) + " (in: " + what.substr(0, 60) + ")",
                sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : code);
}

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    if (!done_) {
        // An exception leaving a destructor during unwinding would end the program, so a failed
        // rollback is swallowed.
        try {
            connection_.execute("ROLLBACK");
        } catch (const Error&) {}
    }
}

void Transaction::commit() {
    connection_.execute("COMMIT");
    // Set after COMMIT has succeeded, so a commit that throws is still rolled back by the
    // destructor.
    done_ = true;
}

}  // namespace zintaro::server::sqlite
