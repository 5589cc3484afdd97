// libpq behind the connection, result and transaction of pg_db.h.
#include "server/pg_db.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace zintaro::server::pg {

Param text(std::string v) { return Param{std::move(v), false}; }
Param number(std::int64_t v) { return Param{std::to_string(v), false}; }
// Seventeen significant digits are enough to get exactly the same double back, so 0.1 travels as
// 0.10000000000000001. Queries that compare a time for equality depend on this.
Param number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return Param{std::string(buffer), false};
}
Param bytes(std::string v) { return Param{std::move(v), true}; }

// Takes ownership: copies of a Result share the one pg_result, and PQclear runs when the last copy
// goes.
Result::Result(pg_result* result) : result_(result, PQclear) {}
int Result::rows() const { return PQntuples(result_.get()); }
// libpq gives the count as text, and an empty text for a command that has none, which atoi turns
// into 0.
int Result::affected() const { return std::atoi(PQcmdTuples(result_.get())); }
// A NULL reads as an empty string here and as 0 in integer() and real(); only isNull() tells them
// apart.
std::string Result::text(int row, int column) const {
    return std::string(PQgetvalue(result_.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
}
std::int64_t Result::integer(int row, int column) const { return std::atoll(PQgetvalue(result_.get(), row, column)); }
double Result::real(int row, int column) const { return std::atof(PQgetvalue(result_.get(), row, column)); }
bool Result::isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) == 1; }

// The server's text form, such as \x4142, is decoded into a buffer libpq allocates, here the two
// bytes "AB". It is copied out before PQfreemem releases it.
std::string Result::bytes(int row, int column) const {
    std::size_t length = 0;
    unsigned char* raw =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row, column)), &length);
    if (raw == nullptr) return {};
    std::string out(reinterpret_cast<const char*>(raw), length);
    PQfreemem(raw);
    return out;
}

Connection::Connection(const std::string& url) {
    // A database that is away, or a link to it that went silent, is an error within seconds rather than a
    // wait without end: the caller answers 503 or leaves the run to its lease, and the next borrow opens
    // another connection. What the URL itself sets comes last, so it wins.
    const char* const keywords[] = {"connect_timeout",  "keepalives",       "keepalives_idle", "keepalives_interval",
                                    "keepalives_count", "tcp_user_timeout", "dbname",          nullptr};
    // Values pair with the keywords by position. A silent link is probed after 5 idle seconds,
    // then every 2 seconds up to 3 times, so it is given up after about 11. tcp_user_timeout is in
    // milliseconds.
    const char* const values[] = {"5", "1", "5", "2", "3", "10000", url.c_str(), nullptr};
    // The last argument makes libpq expand dbname, which is what lets a whole URL be passed there.
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish. The destructor
        // does not run when a constructor throws, so the connection has to be released here.
        std::string why = PQerrorMessage(conn_);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw Error("cannot reach the database: " + why, "08000");
    }
    execute("SET client_min_messages = warning");
    // A client that stops in the middle of a transaction (a frozen or cut-off worker) loses it, and the
    // rows it locked, after this long.
    execute("SET idle_in_transaction_session_timeout = '10s'");
}

Connection::~Connection() { PQfinish(conn_); }

// Reads the state libpq last saw and sends nothing, so a link that broke while idle still counts
// as healthy until a statement fails on it.
bool Connection::healthy() const { return PQstatus(conn_) == CONNECTION_OK; }

namespace {
// Takes over r, which may be null. The SQLSTATE points into r, so it is copied into a string
// before PQclear.
[[noreturn]] void fail(pg_conn* conn, PGresult* r, const std::string& sql) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    std::string why = PQerrorMessage(conn);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    const std::string code = state ? state : "";
    if (r) PQclear(r);
    throw Error("database: " + why + " (in: " + sql.substr(0, 60) + ")", code);
}
}  // namespace

Result Connection::run(const std::string& sql, const std::vector<Param>& params) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        // Names run s0, s1, s2 by the size of the map. Nothing is ever removed from it, and a
        // statement enters only once prepared, so no name is used twice. Prepared statements
        // belong to their session, hence one map per connection.
        const std::string name = "s" + std::to_string(prepared_.size());
        PGresult* r = PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) fail(conn_, r, sql);
        PQclear(r);
        found = prepared_.emplace(sql, name).first;
    }
    // These arrays only point into params, which outlives the call. A null pointer is what sends
    // NULL.
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (const Param& p : params) {
        values.push_back(p.value ? p.value->data() : nullptr);
        lengths.push_back(p.value ? static_cast<int>(p.value->size()) : 0);
        formats.push_back(p.bytes ? 1 : 0);
    }
    PGresult* r = PQexecPrepared(conn_, found->second.c_str(), static_cast<int>(params.size()), values.data(),
                                 lengths.data(), formats.data(), 0);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(conn_, r, sql);
    return Result(r);
}

// PQexec accepts several statements in one string, which a prepared statement can't; the
// migrations need that.
void Connection::execute(const std::string& sql) {
    PGresult* r = PQexec(conn_, sql.c_str());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(conn_, r, sql);
    PQclear(r);
}

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.execute("BEGIN"); }

Transaction::~Transaction() {
    // A destructor that throws while another exception unwinds ends the process, so a failed
    // ROLLBACK is swallowed.
    if (!done_) {
        try {
            connection_.execute("ROLLBACK");
        } catch (const Error&) {}
    }
}

void Transaction::commit() {
    connection_.execute("COMMIT");
    // Set only after COMMIT went through: if it throws, the destructor still tries a ROLLBACK.
    done_ = true;
}

}  // namespace zintaro::server::pg
