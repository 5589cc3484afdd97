// A thin hold on SQLite: one connection, its prepared statements kept by their text, values bound by
// position (never pasted into the text), and transactions that roll back unless committed.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zintaro::server::sqlite {

struct Error : std::runtime_error {
    Error(const std::string& what, int sqliteCode) : std::runtime_error(what), code(sqliteCode) {}
    int code;
    // A UNIQUE or PRIMARY KEY constraint refused the write.
    bool isConstraint() const;
};

class Connection;

// A statement in use: bound, stepped, read; reset when it goes out of scope.
class Query {
public:
    Query(Connection& connection, sqlite3_stmt* statement);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(std::int64_t value);
    Query& bind(int value) { return bind(static_cast<std::int64_t>(value)); }
    Query& bind(double value);
    Query& bind(std::string_view text);
    Query& bind(const char* text) { return bind(std::string_view(text)); }
    Query& bindBlob(std::string_view bytes);
    Query& bindNull();
    Query& bind(const std::string& text) { return bind(std::string_view(text)); }

    // Steps once: true while there is a row to read.
    bool step();
    // Steps to the end.
    void run();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* statement_;
    int next_ = 1;
};

class Connection {
public:
    // Opens (creating) the file in WAL mode with foreign keys on and a busy wait.
    explicit Connection(const std::string& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Query query(const std::string& sql);
    // Runs statements that take no values (schema, pragmas).
    void execute(const std::string& sql);
    std::int64_t lastInsertId() const;
    int changes() const;
    [[noreturn]] void fail(const std::string& what, int code) const;

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> prepared_;
};

// BEGIN IMMEDIATE (the writer's lock taken at once); rolled back unless commit() is called.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace zintaro::server::sqlite
