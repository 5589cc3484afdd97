// A real zintaro-server process for the tests: started on a free loopback port (it prints the port it
// bound) with a database in a temporary folder, spoken to over HTTP, stopped, killed or restarted; and
// recorded runs made by the headless game with the seed a run token gives.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zintaro::server::testing {

struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
    std::string header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

// One HTTP/1.1 request on a connection of its own.
Reply request(unsigned short port, const std::string& method, const std::string& target, const std::string& body = "",
              const std::map<std::string, std::string>& headers = {});

class ServerProcess {
public:
    // A folder of its own (removed at the end) holding the database: a SQLite file, or with
    // ZINTARO_TEST_POSTGRES=1 in the environment a PostgreSQL cluster of its own on a loopback port.
    ServerProcess();
    // Another server on the same database (an API server and a worker host of one service), with a
    // folder of its own for its output.
    explicit ServerProcess(const ServerProcess& onDatabaseOf);
    ~ServerProcess();
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts the server with these extra options; false (with the reason in error) when it did not come up.
    bool start(const std::vector<std::string>& options = {});
    // SIGTERM and wait: the exit status.
    int stop();
    // SIGKILL and wait.
    void kill();
    bool running() const { return pid_ > 0; }
    // SIGSTOP and SIGCONT: a host that freezes and comes back.
    void freeze() const;
    void resume() const;
    // What the server wrote on its standard error so far.
    std::string errors() const;
    // PostgreSQL stopped (fast) and started again on the same port; false when pg_ctl failed.
    bool stopDatabase();
    bool startDatabase();

    unsigned short port() const { return port_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::string database() const;
    bool onPostgres() const { return pgPort_ != 0; }
    // A query of the database, each row on a line with its columns between "|" (sqlite3's and psql's form).
    std::string sql(const std::string& query) const;
    std::string error;

    Reply get(const std::string& target, const std::string& token = "") const;
    Reply post(const std::string& target, const std::string& body, const std::string& token = "",
               std::map<std::string, std::string> headers = {}) const;
    Reply put(const std::string& target, const std::string& body, const std::string& token = "") const;
    Reply del(const std::string& target, const std::string& token = "") const;

    // POST /v1/installs: the new install's token.
    std::string newInstall() const;

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int output_ = -1;
    unsigned short port_ = 0;
    unsigned short pgPort_ = 0;
    bool ownsDatabase_ = true;
    std::string database_;  // another's, when shared
};

// Runs a program to its end: exit status and standard output.
struct Finished {
    int status = -1;
    std::string out, err;
};
Finished runProgram(const std::vector<std::string>& argv);

// A run played by the headless game's autopilot from this seed for this many frames, as the file it wrote.
std::string recordRun(std::uint32_t seed, int frames, const std::filesystem::path& scratch);

// A run token of POST /v1/runs/start: its token and seed.
struct Ticket {
    std::string token;
    std::uint32_t seed = 0;
};
Ticket startRun(const ServerProcess& server, const std::string& install, bool daily = false);

// Polls GET /v1/runs/ID until the run is verified or rejected (or a minute passes): its last answer.
nlohmann::json waitForVerdict(const ServerProcess& server, const std::string& install, std::int64_t id);

}  // namespace zintaro::server::testing
