// A thin hold on libpq: one connection, statements prepared once each by their text, values always
// sent apart from the text (as text, or bytes for BYTEA), results read by row and column.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace zintaro::server::pg {

struct Error : std::runtime_error {
    Error(const std::string& what, std::string state) : std::runtime_error(what), sqlState(std::move(state)) {}
    std::string sqlState;
    bool isUniqueViolation() const { return sqlState == "23505"; }
};

struct Param {
    std::optional<std::string> value;  // nothing: NULL
    bool bytes = false;                // sent as bytes (a BYTEA), else as text
};
Param text(std::string v);
Param number(std::int64_t v);
Param number(double v);
Param bytes(std::string v);

class Result {
public:
    explicit Result(pg_result* result);
    int rows() const;
    int affected() const;
    std::string text(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    double real(int row, int column) const;
    bool isNull(int row, int column) const;
    // A BYTEA column read as its bytes (the server sends it in hexadecimal).
    std::string bytes(int row, int column) const;

private:
    std::shared_ptr<pg_result> result_;
};

class Connection {
public:
    // Throws Error when the database cannot be reached.
    explicit Connection(const std::string& url);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Result run(const std::string& sql, const std::vector<Param>& params = {});
    // Statements that take no values (schema, BEGIN, COMMIT).
    void execute(const std::string& sql);
    bool healthy() const;

private:
    pg_conn* conn_ = nullptr;
    std::map<std::string, std::string> prepared_;  // text to statement name
};

// BEGIN; rolled back unless commit() is called.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace zintaro::server::pg
