// The online service measured: two-minute runs verified per second per core (the game's verifier,
// in-process), and against a real zintaro-server on loopback: submissions accepted per second with
// their latencies, submit-to-ranked time, and board reads with a million scores stored.
// Usage: server_bench [--scores N] [--seconds S] [--clients N] [--runs N] [--postgres URL]
// (with --postgres the server keeps its data in that PostgreSQL database, which it empties first).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "replay/run_verification.h"
#include "scenes/run_replay_setup.h"
#include "server/pg_db.h"
#include "server/sqlite_db.h"

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Elapsed seconds on the steady clock, which only moves forward, so a change of the system time
// during a measurement cannot bend a figure.
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Takes the vector by value, so sorting leaves the caller's order alone. The index is p times the
// size, rounded down: with 32 values, 0.5 picks index 16 and 0.95 picks index 30 (30.4 cut). The
// clamp matters for p = 1, which would otherwise index one past the end.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A kept-alive connection to the server.
class Client {
public:
    // Throws if nothing listens on the port. With no_delay a small request leaves at once instead
    // of waiting to be merged with later bytes, which would show up in the latencies.
    explicit Client(unsigned short port) : stream_(io_) {
        stream_.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
        stream_.socket().set_option(tcp::no_delay(true));
    }
    // One blocking round trip: the call returns when the whole response has been read. An HTTP
    // error comes back as its status, while a transport error throws. Stream and buffer are used
    // without a lock, so a Client belongs to one thread at a time.
    std::pair<int, std::string> send(http::verb verb, const std::string& target, const std::string& body = "",
                                     const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        http::request<http::string_body> req(verb, target, 11);
        req.set(http::field::host, "127.0.0.1");
        req.keep_alive(true);
        for (const auto& [k, v] : headers) req.set(k, v);
        req.body() = body;
        // Sets Content-Length from the body, so it has to come after the body is assigned.
        req.prepare_payload();
        http::write(stream_, req);
        http::response<http::string_body> res;
        // The buffer is a member because a read may take in more bytes than this response needs;
        // the next read on the connection must find them.
        http::read(stream_, buffer_, res);
        return {static_cast<int>(res.result_int()), res.body()};
    }

private:
    // Must stay declared before stream_, which is constructed from it and destroyed before it.
    boost::asio::io_context io_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
};

// A server running as a child process. The same object is started several times in main, each time
// with a fresh pid and port, so stop() has to come before the next start() overwrites them.
struct Server {
    pid_t pid = -1;
    unsigned short port = 0;
    // Starts the program with port 0, so the system picks a free one, and learns that port from
    // the first line the child prints. This blocks until the line is there. If the program cannot
    // be executed, the child exits, the pipe ends, the line stays empty and the result is false.
    bool start(const std::vector<std::string>& options) {
        int out[2];
        if (pipe(out) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            // argv will point into these strings, so args must be complete before the pointers are
            // taken.
            std::vector<std::string> args = {ZINTARO_SERVER_PROGRAM, "--port", "0"};
            args.insert(args.end(), options.begin(), options.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and the buffered output
            // that the child inherited from the bench.
            _exit(127);
        }
        // The parent has to give up its copy of the write end, or the read below would never see
        // the end of the pipe when the child dies without a line.
        close(out[1]);
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const auto at = line.find("127.0.0.1:");
        if (at == std::string::npos) return false;
        port = static_cast<unsigned short>(std::stoi(line.substr(at + 10)));
        return true;
    }
    // Waits until the process is gone, so the database can be changed or opened by the next server
    // afterwards. The guard matters: kill with a pid of -1 would signal every process the user may
    // signal.
    void stop() {
        if (pid > 0) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

// Plays the run in a game process of its own, with a data directory named after the seed, and
// returns the bytes of the first file found under runs. A failed process or an empty directory
// gives an empty string.
std::string recordRun(std::uint32_t seed, int frames, const fs::path& scratch) {
    const fs::path data = scratch / ("game-" + std::to_string(seed));
    const std::string command = std::string(ZINTARO_PROGRAM) + " --headless --scene gameplay --autopilot --seed " +
                                std::to_string(seed) + " --frames " + std::to_string(frames) + " --data-dir " +
                                data.string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    for (const auto& e : fs::directory_iterator(data / "runs")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    return {};
}

// install holds the install's bearer token, not a number; it is sent again with the run that uses
// this ticket.
struct Ticket {
    std::string install, token;
    std::uint32_t seed = 0;
};

// The server chooses the seed, and main records the run with that seed, so tickets have to be
// fetched before the recording.
Ticket ticketFor(Client& client, const std::string& install) {
    const auto [status, body] =
        client.send(http::verb::post, "/v1/runs/start", "", {{"Authorization", "Bearer " + install}});
    const auto j = nlohmann::json::parse(body);
    return {install, j["run_token"], j["seed"]};
}

std::string newInstall(Client& client) {
    return nlohmann::json::parse(client.send(http::verb::post, "/v1/installs").second)["token"];
}

}  // namespace

int main(int argc, char** argv) {
    std::string postgres;
    long scores = 1000000;
    double seconds = 5.0;
    int clients = 16, runs = 32;
    // Arguments are read in pairs of flag and value. An unknown flag is skipped together with its
    // value, and a last flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--scores") scores = std::atol(argv[i + 1]);
        if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        if (a == "--clients") clients = std::atoi(argv[i + 1]);
        if (a == "--runs") runs = std::atoi(argv[i + 1]);
        if (a == "--postgres") postgres = argv[i + 1];
    }
    // hardware_concurrency may return 0 when the count is not known; at least one thread is needed
    // below.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const fs::path scratch = fs::temp_directory_path() / ("zintaro-server-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string db = postgres.empty() ? (scratch / "server.db").string() : postgres;
    // Statements of the bench's own on the server's database (clearing, filling).
    auto execute = [&](const std::string& sql) {
        // The connection lives for this one call, so the bench holds none of its own while a
        // server is running.
        if (postgres.empty()) {
            zintaro::server::sqlite::Connection c(db);
            c.execute(sql);
        } else {
            zintaro::server::pg::Connection c(db);
            c.execute(sql);
        }
    };
    // Only PostgreSQL can hold tables of an earlier run; the SQLite file lies in a directory named
    // after this process. The tables go before the first server start, since the bench creates
    // none itself.
    if (!postgres.empty()) {
        execute(
            "DROP TABLE IF EXISTS schema_version, installs, run_tickets, daily_seeds, runs, fingerprints, scores, "
            "bests, achievements, event_totals CASCADE");
    }
    std::printf("database: %s\n", postgres.empty() ? "SQLite" : "PostgreSQL");

    // Tokens first, from a server whose clock is now; the runs are sent later to one whose clock is ahead.
    Server server;
    if (!server.start({"--database", db, "--workers", "0", "--rate-limit", "1000000"})) return 1;
    std::vector<Ticket> runTickets;
    {
        Client c(server.port);
        // Each run gets an install of its own.
        for (int i = 0; i < runs; ++i) runTickets.push_back(ticketFor(c, newInstall(c)));
    }
    std::printf("recording %d two-minute autopilot runs...\n", runs);
    // Sized in advance, so each thread writes only its own element and no lock is needed.
    std::vector<std::string> bodies(static_cast<std::size_t>(runs));
    {
        std::vector<std::thread> t;
        std::atomic<int> next{0};
        for (int w = 0; w < std::min(cores, 8); ++w) {
            t.emplace_back([&] {
                // The shared counter hands out every index once. With 32 runs the threads share 0
                // to 31, and each stops at the first number from 32 up.
                for (int i; (i = next++) < runs;) {
                    // 7200 frames are two minutes at 60 frames per second.
                    bodies[static_cast<std::size_t>(i)] =
                        recordRun(runTickets[static_cast<std::size_t>(i)].seed, 7200, scratch);
                }
            });
        }
        for (auto& th : t) th.join();
    }

    // 1. Verification alone, in-process: one thread, then every core.
    const auto setup = zintaro::runReplaySetup();
    for (const int threads : {1, std::min(cores, 8)}) {
        std::atomic<int> next{0}, verified{0};
        // At least four runs per thread, so that few recordings still keep the threads busy: with
        // 4 recordings and 8 threads, 32 verifications are made and each recording is used 8 times
        // through i % runs.
        const int total = std::max(runs, threads * 4);
        const auto began = Clock::now();
        std::vector<std::thread> t;
        for (int w = 0; w < threads; ++w) {
            t.emplace_back([&] {
                for (int i; (i = next++) < total;) {
                    const auto r =
                        zintaro::verifyRunFile(bodies[static_cast<std::size_t>(i % runs)], ZINTARO_VERSION, setup);
                    if (r.verdict == zintaro::Verdict::Verified) ++verified;
                }
            });
        }
        for (auto& th : t) th.join();
        const double s = since(began);
        // The last figure divides by the threads used: 32 runs in 4 s on 8 threads are 8.0 runs/s
        // and 1.0 per core.
        std::printf(
            "verify: %d threads, %d two-minute runs (%d verified) in %.2f s: %.1f runs/s, %.1f runs/s per core\n",
            threads, total, verified.load(), s, total / s, total / s / threads);
    }

    // 2. Accepting submissions (no workers: the accept path alone).
    std::vector<Ticket> acceptTickets;
    {
        Client c(server.port);
        std::vector<std::string> installs;
        // No install may have more than 20 runs waiting: 1,000 installs send 20 each.
        for (int i = 0; i < 1000; ++i) installs.push_back(newInstall(c));
        // Consecutive tickets belong to different installs, and all are fetched before the clock
        // starts, so the accept figures contain no ticket requests.
        for (int i = 0; i < 20000; ++i)
            acceptTickets.push_back(ticketFor(c, installs[static_cast<std::size_t>(i % 1000)]));
    }
    // The next server opens the same database, so installs and tickets carry over to it.
    server.stop();
    if (!server.start({"--database", db, "--workers", "0", "--rate-limit", "1000000", "--clock-offset", "100000"}))
        return 1;
    {
        std::atomic<std::size_t> next{0};
        // One list per client, merged after the join, so recording a latency needs no lock.
        std::vector<std::vector<double>> latency(static_cast<std::size_t>(clients));
        const auto began = Clock::now();
        std::vector<std::thread> t;
        for (int w = 0; w < clients; ++w) {
            t.emplace_back([&, w] {
                Client c(server.port);
                // The time is checked before an index is taken, and no ticket is sent twice.
                // Should the 20,000 tickets run out early, the rate still holds, because it
                // divides by the time really spent.
                for (std::size_t i; since(began) < seconds && (i = next++) < acceptTickets.size();) {
                    // Each its own body: the run with a distinct tail (it is not verified here).
                    const std::string body = bodies[i % bodies.size()] + "\n#" + std::to_string(i);
                    // Started after the body has been built, so copying it is not counted as
                    // latency.
                    const auto t0 = Clock::now();
                    const auto [status, answer] = c.send(http::verb::post, "/v1/runs", body,
                                                         {{"Authorization", "Bearer " + acceptTickets[i].install},
                                                          {"Run-Token", acceptTickets[i].token}});
                    // Only accepted submissions are counted; another status adds neither to the
                    // rate nor to the percentiles.
                    if (status == 202) latency[static_cast<std::size_t>(w)].push_back(since(t0));
                }
            });
        }
        for (auto& th : t) th.join();
        std::vector<double> all;
        for (auto& l : latency) all.insert(all.end(), l.begin(), l.end());
        const double s = since(began);
        std::printf("accept: %zu submissions in %.2f s from %d clients: %.0f/s, p50 %.2f ms, p99 %.2f ms\n", all.size(),
                    s, clients, static_cast<double>(all.size()) / s, percentile(all, 0.5) * 1e3,
                    percentile(all, 0.99) * 1e3);
    }
    server.stop();
    // The accepted copies are set aside so that the workers see only the real runs.
    execute("DELETE FROM runs");

    // 3. Submit to ranked, with workers on every core the machine gives up to 8.
    const int workers = std::min(cores, 8);
    if (!server.start({"--database", db, "--workers", std::to_string(workers), "--rate-limit", "1000000",
                       "--clock-offset", "100000"}))
        return 1;
    {
        // 0.0 means that no outcome has been seen yet; the polling below uses it as its flag.
        std::vector<double> ranked(static_cast<std::size_t>(runs), 0.0);
        std::vector<std::int64_t> ids(static_cast<std::size_t>(runs), 0);
        std::vector<Clock::time_point> sent(static_cast<std::size_t>(runs));
        Client c(server.port);
        const auto began = Clock::now();
        for (int i = 0; i < runs; ++i) {
            const auto& t = runTickets[static_cast<std::size_t>(i)];
            sent[static_cast<std::size_t>(i)] = Clock::now();
            const auto [status, answer] = c.send(http::verb::post, "/v1/runs", bodies[static_cast<std::size_t>(i)],
                                                 {{"Authorization", "Bearer " + t.install}, {"Run-Token", t.token}});
            ids[static_cast<std::size_t>(i)] =
                status == 202 ? nlohmann::json::parse(answer)["id"].get<std::int64_t>() : 0;
        }
        int done = 0;
        // Each pass counts the finished runs afresh and asks only for the open ones. The limit of
        // 120 s ends the wait if some never finish.
        while (done < runs && since(began) < 120.0) {
            done = 0;
            for (int i = 0; i < runs; ++i) {
                auto& r = ranked[static_cast<std::size_t>(i)];
                if (r == 0.0) {
                    const auto& t = runTickets[static_cast<std::size_t>(i)];
                    const auto [status, answer] =
                        c.send(http::verb::get, "/v1/runs/" + std::to_string(ids[static_cast<std::size_t>(i)]), "",
                               {{"Authorization", "Bearer " + t.install}});
                    // Parses without throwing: a body that is not JSON gives a value that is no
                    // object, and the run is asked for again in the next pass.
                    const auto j = nlohmann::json::parse(answer, nullptr, false);
                    if (j.is_object() && (j.value("status", "") == "verified" || j.value("status", "") == "rejected"))
                        r = since(sent[static_cast<std::size_t>(i)]);
                }
                done += r > 0.0 ? 1 : 0;
            }
            // Spares the server a constant stream of polls; the pause and the length of a pass
            // limit how finely the times are resolved.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::printf(
            "ranked: %d runs sent at once to %d workers, all ranked in %.2f s; submit-to-ranked p50 %.2f s, p95 %.2f "
            "s\n",
            runs, workers, since(began), percentile(ranked, 0.5), percentile(ranked, 0.95));
    }
    server.stop();

    // 4. Board reads with this many scores stored: installs and their best runs made in one statement each.
    const std::string n = std::to_string(scores);
    if (postgres.empty()) {
        execute(
            "PRAGMA foreign_keys=OFF; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
            "< " +
            n +
            ") INSERT INTO installs(token_hash, created_at, name, name_key) SELECT 'bench-' || i, 0, 'Runner ' || i, "
            "'runner ' || i FROM n; INSERT INTO bests(board, period, install_id, metres, run_id, at) SELECT 'all', '', "
            "id, abs(random()) % 20000, 0, id FROM installs WHERE name LIKE 'Runner %'; COMMIT;");
    } else {
        // Here the constraint itself is dropped to allow run_id 0. The name filter leaves out the
        // installs made earlier, and ANALYZE gives the planner statistics for the new rows.
        execute(
            "ALTER TABLE bests DROP CONSTRAINT bests_run_id_fkey; INSERT INTO installs(token_hash, created_at, name, "
            "name_key) SELECT convert_to('bench-' || i, 'UTF8'), 0, 'Runner ' || i, 'runner ' || i FROM "
            "generate_series(1, " +
            n +
            ") i; INSERT INTO bests(board, period, install_id, metres, run_id, at) SELECT "
            "'all', '', id, floor(random() * 20000)::int, 0, id FROM installs WHERE name LIKE 'Runner %'; ANALYZE;");
    }
    if (!server.start({"--database", db, "--workers", "0", "--rate-limit", "1000000"})) return 1;
    {
        std::vector<std::vector<double>> latency(static_cast<std::size_t>(clients));
        const auto began = Clock::now();
        std::vector<std::thread> t;
        for (int w = 0; w < clients; ++w) {
            t.emplace_back([&, w] {
                Client c(server.port);
                // Seeded with the client's number: the clients read different pages, yet the same
                // ones in every run of the bench.
                std::mt19937 random(static_cast<unsigned>(w));
                while (since(began) < seconds) {
                    // Mostly the top of the board, as players read it, and pages further down.
                    const long offset = random() % 4 == 0 ? static_cast<long>(random() % 10000) : 0;
                    const auto t0 = Clock::now();
                    c.send(http::verb::get, "/v1/boards/all?limit=20&offset=" + std::to_string(offset));
                    latency[static_cast<std::size_t>(w)].push_back(since(t0));
                }
            });
        }
        for (auto& th : t) th.join();
        std::vector<double> all;
        for (auto& l : latency) all.insert(all.end(), l.begin(), l.end());
        const double s = since(began);
        std::printf(
            "boards: %ld scores stored; %zu reads of 20 entries in %.2f s from %d clients: %.0f/s, p50 %.2f ms, p99 "
            "%.2f ms\n",
            scores, all.size(), s, clients, static_cast<double>(all.size()) / s, percentile(all, 0.5) * 1e3,
            percentile(all, 0.99) * 1e3);
    }
    server.stop();
    // Only after the last stop, since the SQLite database lies in this directory. A PostgreSQL
    // database keeps its rows.
    fs::remove_all(scratch);
    return 0;
}
