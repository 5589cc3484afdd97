// The test server process, its HTTP client (Beast, synchronous) and the runs the headless game records.
#include "server_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace zintaro::server::testing {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

// An HTTP error status comes back in the reply like any other; only a failed connection or an
// unreadable answer throws. A request to a stopped server therefore ends the test with an
// exception.
Reply request(unsigned short port, const std::string& method, const std::string& target, const std::string& body,
              const std::map<std::string, std::string>& headers) {
    boost::asio::io_context io;
    beast::tcp_stream stream(io);
    stream.expires_after(std::chrono::seconds(30));
    stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> req(http::string_to_verb(method), target, 11);
    req.set(http::field::host, "127.0.0.1");
    for (const auto& [name, value] : headers) req.set(name, value);
    req.body() = body;
    // Sets the length header from the body, so it has to come after the body is assigned.
    req.prepare_payload();
    // A server may answer (413) before the whole body is sent: the answer is read all the same.
    beast::error_code writeError;
    http::write(stream, req, writeError);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // 64 shifted left by 20 is 67108864 bytes, 64 MiB. Beast's own limit for an answer is 8 MiB,
    // too little for a larger body.
    parser.body_limit(64u << 20);
    parser.skip(method == "HEAD");  // an answer to HEAD has a length and no body
    beast::error_code readError;
    http::read(stream, buffer, parser, readError);
    // A write error alone is ignored once an answer was read. When there is no answer either, the
    // write error is thrown, as it came first.
    if (readError) throw beast::system_error(writeError ? writeError : readError);
    Reply reply;
    const auto& res = parser.get();
    reply.status = static_cast<int>(res.result_int());
    for (const auto& field : res) {
        std::string name(field.name_string());
        // The cast to unsigned char is needed because tolower() is undefined for negative values.
        // Lower-case names let callers look a header up in one spelling; of a repeated header the
        // last value stays.
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        reply.headers[name] = std::string(field.value());
    }
    reply.body = res.body();
    beast::error_code ec;
    // The error is taken and dropped: the other side may have closed the connection already.
    stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    return reply;
}

namespace {

// Debian keeps initdb and pg_ctl in this folder and off the PATH; the trailing slash lets a
// program's name be appended directly.
constexpr const char* kPgBin = "/usr/lib/postgresql/15/bin/";

// Binding port 0 makes the kernel choose a free port. The acceptor closes on return, which leaves
// that port for the database to bind.
unsigned short freeLoopbackPort() {
    boost::asio::io_context io;
    tcp::acceptor a(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

}  // namespace

// A database that does not come up throws nothing here: the reason is left in error, and start()
// then returns false.
ServerProcess::ServerProcess() {
    folder_ =
        std::filesystem::temp_directory_path() / ("zintaro-server-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    const char* pg = std::getenv("ZINTARO_TEST_POSTGRES");
    // Any value but 1 means SQLite. pgPort_ stays 0 then, which is how the other methods tell the
    // two databases apart.
    if (!pg || std::string(pg) != "1") return;
    // A throwaway cluster, run by the unprivileged postgres user (initdb refuses root), on loopback only.
    const auto data = folder_ / "pg";
    std::filesystem::create_directories(data);
    // The folder was made by the user running the tests, and initdb, running as postgres, must own
    // it to fill it.
    runProgram({"chown", "postgres:postgres", data.string()});
    const Finished init = runProgram({"runuser", "-u", "postgres", "--", std::string(kPgBin) + "initdb", "-D",
                                      data.string(), "-A", "trust", "-U", "postgres", "--no-sync"});
    if (init.status != 0) {
        error = "initdb: " + init.err;
        return;
    }
    // The port is set before startDatabase(), which passes it to the cluster, and goes back to 0
    // on failure so that the destructor does not try to stop a cluster that is not running.
    pgPort_ = freeLoopbackPort();
    if (!startDatabase()) {
        pgPort_ = 0;
        return;
    }
    runProgram({std::string(kPgBin) + "createdb", "-h", "127.0.0.1", "-p", std::to_string(pgPort_), "-U", "postgres",
                "zintaro"});
}

// Shares the database and nothing else: this object has no process until its own start(). The
// first object must outlive it, because the cluster or the SQLite file lies in that one's folder;
// for the same reason the database is stopped and restarted through the first.
ServerProcess::ServerProcess(const ServerProcess& onDatabaseOf)
    : pgPort_(onDatabaseOf.pgPort_), ownsDatabase_(false), database_(onDatabaseOf.database()) {
    folder_ =
        std::filesystem::temp_directory_path() / ("zintaro-server-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    error = onDatabaseOf.error;
}

// Waits until the cluster takes connections. It reuses the stored port, so the address given by
// database() still holds after a restart. The socket goes into the data folder, which postgres can
// write, and fsync is off because the data is thrown away.
bool ServerProcess::startDatabase() {
    const auto data = folder_ / "pg";
    const Finished started = runProgram(
        {"runuser", "-u", "postgres", "--", std::string(kPgBin) + "pg_ctl", "-D", data.string(), "-w", "-l",
         (data / "log.txt").string(), "-o",
         "-p " + std::to_string(pgPort_) + " -k " + data.string() + " -c listen_addresses=127.0.0.1 -c fsync=off",
         "start"});
    if (started.status != 0) error = "pg_ctl start: " + started.err + started.out;
    return started.status == 0;
}

bool ServerProcess::stopDatabase() {
    return runProgram({"runuser", "-u", "postgres", "--", std::string(kPgBin) + "pg_ctl", "-D",
                       (folder_ / "pg").string(), "-m", "fast", "-w", "stop"})
               .status == 0;
}

void ServerProcess::freeze() const {
    // Without the check, a pid_ of -1 would send the signal to every process this user may signal.
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void ServerProcess::resume() const {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

// The file is opened for appending at each start, so this also holds what earlier servers of this
// object wrote.
std::string ServerProcess::errors() const {
    std::ifstream in(folder_ / "server-err.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The order counts: first the server that uses the database, then the cluster, then the folder
// with its data. An immediate stop skips the clean shutdown, since the data is deleted next, and
// the error code keeps the removal from throwing out of a destructor.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) kill();
    if (pgPort_ != 0 && ownsDatabase_) {
        runProgram({"runuser", "-u", "postgres", "--", std::string(kPgBin) + "pg_ctl", "-D", (folder_ / "pg").string(),
                    "-m", "immediate", "-w", "stop"});
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string ServerProcess::database() const {
    if (!database_.empty()) return database_;
    if (pgPort_ != 0) return "postgresql://postgres@127.0.0.1:" + std::to_string(pgPort_) + "/zintaro";
    return (folder_ / "server.db").string();
}

std::string ServerProcess::sql(const std::string& query) const {
    if (pgPort_ == 0) return runProgram({"sqlite3", database(), query}).out;
    // The flags skip the user's psqlrc and drop headers, padding and row counts, so the text
    // matches what sqlite3 prints.
    return runProgram({std::string(kPgBin) + "psql", "-X", "-q", "-A", "-t", "-h", "127.0.0.1", "-p",
                       std::to_string(pgPort_), "-U", "postgres", "-d", "zintaro", "-c", query})
        .out;
}

// To be called with no server running, as the pid and the pipe are overwritten. It returns once
// the server has printed its first line, or has ended without one.
bool ServerProcess::start(const std::vector<std::string>& options) {
    if (!error.empty()) return false;  // the database did not come up
    std::vector<std::string> args = {ZINTARO_SERVER_PROGRAM, "--port", "0", "--database", database()};
    args.insert(args.end(), options.begin(), options.end());
    int out[2];
    if (pipe(out) != 0) return false;
    const std::string errFile = (folder_ / "server-err.txt").string();
    pid_ = fork();
    if (pid_ == 0) {
        // A test that aborts takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(out[1], 1);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (err >= 0) dup2(err, 2);
        close(out[0]);
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which stay alive until execv() replaces the
        // process; the list must end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv() fails. _exit() leaves without running the parent's exit
        // handlers or flushing its copied buffers a second time.
        _exit(127);
    }
    // While the parent held this end open, the read below would not see the end of the output if
    // the server died before its first line.
    close(out[1]);
    output_ = out[0];
    // The first line names the address it serves: "zintaro-server: serving http://127.0.0.1:PORT/ ...".
    std::string line;
    // One byte at a time, so that nothing past the first line is taken or waited for.
    char c = 0;
    while (read(output_, &c, 1) == 1 && c != '\n') line += c;
    const std::size_t at = line.find("127.0.0.1:");
    if (at == std::string::npos) {
        std::ifstream in(errFile);
        std::stringstream s;
        s << in.rdbuf();
        // The reason stays in error, and as long as it does, a later start() returns false at
        // once.
        error = "the server did not start: " + line + s.str();
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return false;
    }
    port_ = static_cast<unsigned short>(std::stoi(line.substr(at + 10)));
    return true;
}

// Gives -1 when no server runs. The wait has no time limit, so a server that ignored the signal
// would hold the test here.
int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT);  // a frozen server takes its stop signal too
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // Closed only after the server has ended: one still printing to a pipe without a reader would
    // get SIGPIPE.
    close(output_);
    // A server ended by a signal reads as the shell shows it: 128 and the signal's number.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::kill(pid_, SIGCONT);
    // Collects the ended process; until then it would remain as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    close(output_);
}

namespace {
std::map<std::string, std::string> auth(const std::string& token) {
    // An empty token sends no Authorization header at all, which is how the tests make requests
    // without an install.
    if (token.empty()) return {};
    return {{"Authorization", "Bearer " + token}};
}
}  // namespace

Reply ServerProcess::get(const std::string& target, const std::string& token) const {
    return request(port_, "GET", target, "", auth(token));
}

Reply ServerProcess::post(const std::string& target, const std::string& body, const std::string& token,
                          std::map<std::string, std::string> headers) const {
    // merge() leaves keys already present alone, so an Authorization header passed by the caller
    // wins over the token.
    headers.merge(auth(token));
    return request(port_, "POST", target, body, headers);
}

Reply ServerProcess::put(const std::string& target, const std::string& body, const std::string& token) const {
    return request(port_, "PUT", target, body, auth(token));
}

Reply ServerProcess::del(const std::string& target, const std::string& token) const {
    return request(port_, "DELETE", target, "", auth(token));
}

std::string ServerProcess::newInstall() const {
    const Reply r = post("/v1/installs", "");
    return r.status == 201 ? r.json()["token"].get<std::string>() : "";
}

Finished runProgram(const std::vector<std::string>& argv) {
    const auto scratch =
        std::filesystem::temp_directory_path() / ("zintaro-run-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(scratch);
    std::string command;
    for (const auto& a : argv) {
        std::string quoted;
        // Inside single quotes the shell takes everything literally except the quote itself, which
        // has to close the string, add an escaped quote and open it again: it's becomes 'it'\''s'.
        for (const char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "'" + quoted + "' ";
    }
    // With the input from /dev/null, a program that asks for something reads the end of the input
    // instead of waiting for ever.
    command += ">" + (scratch / "out").string() + " 2>" + (scratch / "err").string() + " </dev/null";
    const int raw = std::system(command.c_str());
    Finished f;
    // -1 stands for a shell that did not exit normally; a program the shell cannot find gives 127.
    f.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    f.out = slurp(scratch / "out");
    f.err = slurp(scratch / "err");
    std::filesystem::remove_all(scratch);
    return f;
}

std::string recordRun(std::uint32_t seed, int frames, const std::filesystem::path& scratch) {
    const auto data = scratch / ("game-" + std::to_string(seed) + "-" + std::to_string(frames));
    // The folder's name depends only on seed and frames, so a repeated recording would otherwise
    // find the earlier run's file beside its own.
    std::filesystem::remove_all(data);
    runProgram({ZINTARO_PROGRAM, "--headless", "--scene", "gameplay", "--seed", std::to_string(seed), "--autopilot",
                "--data-dir", data.string(), "--frames", std::to_string(frames)});
    // Returns the first file found; the folder is new for this recording, so it should hold just
    // one. An empty folder gives an empty string, while an absent one makes the iterator throw.
    for (const auto& entry : std::filesystem::directory_iterator(data / "runs")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    return {};
}

Ticket startRun(const ServerProcess& server, const std::string& install, bool daily) {
    const Reply r = server.post("/v1/runs/start", daily ? R"({"daily":true})" : "", install);
    // A refused start gives an empty token and seed 0.
    if (r.status != 201) return {};
    const auto j = r.json();
    return {j["run_token"].get<std::string>(), j["seed"].get<std::uint32_t>()};
}

nlohmann::json waitForVerdict(const ServerProcess& server, const std::string& install, std::int64_t id) {
    nlohmann::json last;
    // A minute, for the sanitizers' slow replays; ten looks a second, within an install's rate limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        last = server.get("/v1/runs/" + std::to_string(id), install).json();
        if (last.value("status", "") == "verified" || last.value("status", "") == "rejected") return last;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Time ran out: the last answer is returned as it is, without a verdict, and the caller's own
    // checks fail on it.
    return last;
}

}  // namespace zintaro::server::testing
