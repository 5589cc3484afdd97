// The load generator and the checker of the cluster (scripts/cluster.sh): it records a corpus of
// autopilot runs for run tokens of the service (some tampered with), sends them with board reads and
// registrations at a bounded pace through the balancer, retrying as the game does, and checks the
// database against what was answered: every accepted run ranked once or refused with its reason, no
// board entry twice, each board what the runs table says.
// Usage: cluster_load corpus --server HOST:PORT --out DIR --runs N [--tampered EVERY] [--jobs N] [--frames N]
//        cluster_load send --server HOST:PORT --corpus DIR --from I --count N --rate PER_S --seconds S
//                          --clients N --log FILE [--label TEXT]
//        cluster_load check --database URL --server HOST:PORT --corpus DIR --log FILE [--wait S]
//        cluster_load drain --database URL [--wait S]
//        cluster_load reads --server HOST:PORT --seconds S --clients N
#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "replay/run_record.h"
#include "server/pg_db.h"

namespace fs = std::filesystem;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Each command is one function that takes the parsed options and returns the exit code, and main
// picks it by name. The commands share nothing in memory: corpus writes an index and run files,
// send reads them and appends one line per submission to a log, and check joins that log with the
// same corpus and the database. So corpus comes before send, and send before check, while drain
// needs just the database and reads just the server. In send and reads each worker thread owns its
// Client, and the threads meet in atomic counters and the locked Latencies.
double since(SteadyClock::time_point t) { return std::chrono::duration<double>(SteadyClock::now() - t).count(); }

// Takes the values by copy, since it sorts them and the caller's order must stay. The index is p
// times the size, cut down and held to the last element: of 10 values, p 0.5 picks index 5 and p
// 0.99 picks index 9. No values give 0.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Reads in binary, so that the bytes of a run file come through unchanged. A file that can't be
// opened gives an empty string, not an exception.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The options by their full name, dashes included, as main stores them.
struct Args {
    std::map<std::string, std::string> values;
    std::string get(const std::string& name, const std::string& fallback = "") const {
        const auto it = values.find(name);
        return it == values.end() ? fallback : it->second;
    }
    // The fallback stands in just for an option that is absent: text that is no number reads as 0
    // through atof.
    double number(const std::string& name, double fallback) const {
        const auto it = values.find(name);
        return it == values.end() ? fallback : std::atof(it->second.c_str());
    }
};

struct Answer {
    int status = 0;  // 0: no answer (the connection failed)
    std::string body;
    // Parses without exceptions: an empty or broken body gives a discarded value, for which
    // is_object() is false. Callers test that before they look for a field.
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// A kept-alive connection to HOST:PORT, opened again after a failure.
class Client {
public:
    // Splits at the last colon, so a host that holds colons itself stays whole. The host must be a
    // numeric address: make_address looks up no names, and its exception in send ends as status 0.
    explicit Client(const std::string& server) {
        const auto colon = server.rfind(':');
        host_ = server.substr(0, colon);
        port_ = static_cast<unsigned short>(std::stoi(server.substr(colon + 1)));
    }
    // Sends one request and waits for its answer. Every failure on the way, from connecting to
    // reading, comes back as status 0 and drops the connection, and nothing is retried here: the
    // caller decides whether the request goes out again.
    Answer send(http::verb verb, const std::string& target, const std::string& body = "",
                const std::vector<std::pair<std::string, std::string>>& headers = {}) {
        try {
            if (!stream_) {
                stream_.emplace(io_);
                stream_->connect(tcp::endpoint(boost::asio::ip::make_address(host_), port_));
                stream_->socket().set_option(tcp::no_delay(true));
            }
            stream_->expires_after(std::chrono::seconds(20));
            http::request<http::string_body> req(verb, target, 11);
            req.set(http::field::host, host_);
            req.keep_alive(true);
            for (const auto& [k, v] : headers) req.set(k, v);
            req.body() = body;
            // Sets Content-Length from the body, so it has to come after the body is assigned.
            req.prepare_payload();
            http::write(*stream_, req);
            http::response<http::string_body> res;
            // The read may take in more bytes than this answer needs. They stay in buffer_ for the
            // next read on the same connection, which is why the buffer is a member and not a
            // local.
            http::read(*stream_, buffer_, res);
            const Answer a{static_cast<int>(res.result_int()), res.body()};
            // The server won't serve another request on this connection, so the next call must
            // open a new one.
            if (!res.keep_alive()) stream_.reset();
            return a;
        } catch (const std::exception&) {
            stream_.reset();
            // Bytes left from the broken connection would otherwise be parsed as the start of the
            // first answer on the next one.
            buffer_.clear();
            return {};
        }
    }

private:
    std::string host_;
    unsigned short port_ = 0;
    boost::asio::io_context io_;
    // Empty means not connected. Declared after io_, so that it is destroyed before the io_context
    // it runs on.
    std::optional<beast::tcp_stream> stream_;
    beast::flat_buffer buffer_;
};

std::vector<std::pair<std::string, std::string>> bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

// One recorded run of the corpus: whose it is, the run token it answers, and how it was tampered with.
struct Entry {
    // install is the bearer token of the install, not the numeric id that the database knows it
    // by; ticket goes out as the Run-Token header.
    std::string install, ticket, tamper;  // tamper: "" for an honest run
    std::string body;
};

// Reads what corpus wrote, a line such as "00009 INSTALL TICKET metres" with the body in
// 00009.zrun. The position in the result has to equal the number of the file, since send logs that
// position and check looks the entry up by it. A missing index gives an empty corpus.
std::vector<Entry> readCorpus(const fs::path& dir) {
    std::vector<Entry> out;
    std::ifstream index(dir / "index.txt");
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream s(line);
        Entry e;
        std::string number;
        s >> number >> e.install >> e.ticket >> e.tamper;
        // The index writes "-" for an honest run so that each line has four fields; in memory that
        // is the empty string which check tests for.
        if (e.tamper == "-") e.tamper.clear();
        e.body = slurp(dir / (number + ".zrun"));
        out.push_back(std::move(e));
    }
    return out;
}

// Plays one run in a child process and returns the bytes of the run file it left. An empty string
// means that the game failed or saved no run, and corpus stops on that.
std::string recordRun(std::uint32_t seed, int frames, const fs::path& scratch) {
    // A directory per seed keeps games that run at the same time from finding each other's run
    // files.
    const fs::path data = scratch / ("game-" + std::to_string(seed));
    const std::string command = std::string(ZINTARO_PROGRAM) + " --headless --scene gameplay --autopilot --seed " +
                                std::to_string(seed) + " --frames " + std::to_string(frames) + " --data-dir " +
                                data.string() + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(data / "runs")) return {};
    std::string body;
    for (const auto& e : fs::directory_iterator(data / "runs")) body = slurp(e.path());
    fs::remove_all(data);
    return body;
}

// The ways a player could cheat with a run file: a longer distance than was run, a tap moved, a file
// that is not a run at all. Each must be refused with its reason.
std::string tamper(const std::string& body, const std::string& how) {
    // At most 64 bytes of the real run follow the text, so the result differs from entry to entry
    // but can't start like a run file.
    if (how == "garbage") return "not a run " + body.substr(0, std::min<std::size_t>(body.size(), 64));
    zintaro::ParsedRun parsed = zintaro::unpack(body, ZINTARO_VERSION);
    if (!parsed.run) return "unreadable " + body;
    zintaro::RunRecord run = *parsed.run;
    // Only the claimed distance changes, 1200 becoming 1450, while the inputs stay those of the
    // shorter run.
    if (how == "metres") run.metres += 250;
    // The taps of the run's second half the other way: the pair runs elsewhere than recorded.
    for (std::size_t i = run.inputs.size() / 2; how == "tap" && i < run.inputs.size(); ++i) {
        run.inputs[i].side = -run.inputs[i].side;
        run.inputs[i].x = static_cast<float>(run.screenWidth) - run.inputs[i].x;
    }
    // With no taps the loop above changes nothing, and the run would stay honest while the index
    // calls it tampered. One metre more makes sure that it differs.
    if (how == "tap" && run.inputs.size() < 2) run.metres += 1;
    return zintaro::pack(run);
}

// Works in three steps: registers an install and starts a run for each entry, one after another;
// records the runs in parallel with the seeds the service gave; then writes files and index in
// order. The seed must come from the service, as the run has to answer the run token handed out
// with it.
int corpus(const Args& args) {
    const fs::path out = args.get("--out");
    const int runs = static_cast<int>(args.number("--runs", 100));
    const int every = static_cast<int>(args.number("--tampered", 10));
    const int jobs = static_cast<int>(args.number("--jobs", 4));
    const int frames = static_cast<int>(args.number("--frames", 7200));
    fs::create_directories(out);
    const fs::path scratch = out / "scratch";
    fs::create_directories(scratch);
    struct Planned {
        std::string install, ticket;
        std::uint32_t seed = 0;
    };
    std::vector<Planned> planned(static_cast<std::size_t>(runs));
    {
        Client c(args.get("--server"));
        for (auto& p : planned) {
            const auto made = c.send(http::verb::post, "/v1/installs").json();
            // This also catches a server that can't be reached, since its empty answer parses to
            // no object.
            if (!made.is_object() || !made.contains("token")) {
                std::fprintf(stderr, "cluster_load: the service gave no install\n");
                return 1;
            }
            p.install = made["token"];
            const auto t = c.send(http::verb::post, "/v1/runs/start", "", bearer(p.install)).json();
            p.ticket = t["run_token"];
            p.seed = t["seed"];
        }
    }
    // Sized before the threads start and never resized while they run: each thread writes just the
    // elements whose index it drew, so no lock is needed.
    std::vector<std::string> bodies(planned.size());
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < jobs; ++w) {
        threads.emplace_back([&] {
            // The atomic increment hands each index to one thread. A thread that draws an index
            // past the end stops, so slow and fast games spread themselves over the jobs.
            for (int i; (i = next++) < runs;) {
                bodies[static_cast<std::size_t>(i)] =
                    recordRun(planned[static_cast<std::size_t>(i)].seed, frames, scratch);
            }
        });
    }
    for (auto& t : threads) t.join();
    // Only after the joins, as the games still write below this directory until then.
    fs::remove_all(scratch);
    // These names go into the index and must match the ones that tamper() compares with.
    static const char* const kTampers[] = {"metres", "tap", "garbage"};
    std::ofstream index(out / "index.txt");
    int tampered = 0;
    for (int i = 0; i < runs; ++i) {
        const auto index_ = static_cast<std::size_t>(i);
        // One missing run ends the whole command, because a gap would shift the positions that
        // send and check rely on.
        if (bodies[index_].empty()) {
            std::fprintf(stderr, "cluster_load: the game recorded no run for seed %u\n", planned[index_].seed);
            return 1;
        }
        std::string how = "-";
        // With 10, the runs 9, 19 and 29 become metres, tap and garbage, and 39 is metres again.
        // An interval of 0 leaves all runs honest, and testing it first avoids a division by zero.
        if (every > 0 && i % every == every - 1) how = kTampers[(tampered++) % 3];
        const std::string body = how == "-" ? bodies[index_] : tamper(bodies[index_], how);
        char name[16];
        std::snprintf(name, sizeof name, "%05d", i);
        std::ofstream(out / (std::string(name) + ".zrun"), std::ios::binary) << body;
        index << name << ' ' << planned[index_].install << ' ' << planned[index_].ticket << ' ' << how << '\n';
    }
    std::printf("corpus: %d autopilot runs of up to %d frames recorded, %d of them tampered with\n", runs, frames,
                tampered);
    return 0;
}

// Durations gathered by many worker threads, in seconds; the mutex guards the vector in both
// methods.
struct Latencies {
    std::mutex mutex;
    std::vector<double> seconds;
    void add(double s) {
        std::lock_guard lock(mutex);
        seconds.push_back(s);
    }
    std::string summary(double elapsed) {
        std::lock_guard lock(mutex);
        char text[128];
        // The floor on the elapsed time avoids a division by zero. 600 entries in 60 s print as
        // "600 (10.0/s, ...", with the percentiles turned into milliseconds.
        std::snprintf(text, sizeof text, "%zu (%.1f/s, p50 %.1f ms, p99 %.1f ms)", seconds.size(),
                      static_cast<double>(seconds.size()) / std::max(elapsed, 1e-3), percentile(seconds, 0.5) * 1e3,
                      percentile(seconds, 0.99) * 1e3);
        return text;
    }
};

// Sends a slice of the corpus from several threads, with reads and registrations between the runs,
// and logs how each submission ended. It returns 0 just when no submission was refused or left
// unanswered; failed board reads are printed but don't change the result.
int send(const Args& args) {
    const std::vector<Entry> all = readCorpus(args.get("--corpus"));
    const std::size_t from = static_cast<std::size_t>(args.number("--from", 0));
    // The sizes are unsigned, so the subtraction is made only when from lies inside the corpus.
    // With 100 entries, from 80 and count 50 leave 20.
    const std::size_t count =
        std::min(static_cast<std::size_t>(args.number("--count", 100)), all.size() > from ? all.size() - from : 0);
    const double rate = args.number("--rate", 10.0);
    const double seconds = args.number("--seconds", 60.0);
    const int clients = static_cast<int>(args.number("--clients", 8));
    // A submission that no server takes within this long counts as unanswered.
    constexpr double kGiveUpSeconds = 90.0;
    Latencies submitted, reads, registered;
    std::atomic<std::size_t> next{0};
    std::atomic<int> retries{0}, refusedAnswers{0}, unanswered{0}, readFailures{0};
    std::mutex logMutex;
    // Appends, so that several sends, one after another, can share a log that check reads as a
    // whole.
    std::ofstream log(args.get("--log"), std::ios::app);
    const auto began = SteadyClock::now();
    std::vector<std::thread> threads;
    for (int w = 0; w < clients; ++w) {
        threads.emplace_back([&, w] {
            Client c(args.get("--server"));
            // The time is tested before an index is drawn, so a thread that stops for time takes
            // no entry with it that would then go unsent.
            for (std::size_t i; since(began) < seconds && (i = next++) < count;) {
                // Paced: the i-th submission leaves no sooner than i / rate seconds in.
                const auto due = began + std::chrono::duration_cast<SteadyClock::duration>(
                                             std::chrono::duration<double>(static_cast<double>(i) / rate));
                // At a rate of 10, submission 25 is due 2.5 s after the start. A thread that is
                // already late doesn't sleep, so the load catches up as far as the number of
                // clients allows.
                std::this_thread::sleep_until(due);
                const Entry& e = all[from + i];
                auto headers = bearer(e.install);
                headers.emplace_back("Run-Token", e.ticket);
                const auto t0 = SteadyClock::now();
                Answer a;
                // As the game does with its queued runs: the same body again until a server takes it.
                while (since(t0) < kGiveUpSeconds) {
                    a = c.send(http::verb::post, "/v1/runs", e.body, headers);
                    // Ends on an answer that trying again wouldn't change: taken, or a client
                    // error. No answer, 429 and server errors are tried again after a pause.
                    if (a.status == 200 || a.status == 202 || (a.status >= 400 && a.status < 500 && a.status != 429))
                        break;
                    ++retries;
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                const bool taken = a.status == 200 || a.status == 202;
                // Measured from the first try, so the waits and retries count towards the latency.
                if (taken) submitted.add(since(t0));
                // A tampered run isn't expected here: check wants it taken like any other and
                // rejected later by verification.
                if (!taken && a.status != 0 && a.status < 500) ++refusedAnswers;
                if (!taken && (a.status == 0 || a.status >= 500)) ++unanswered;
                {
                    // Keeps the three fields of a line together, as check reads them back in this
                    // order.
                    std::lock_guard lock(logMutex);
                    const auto j = a.json();
                    // Writes the position in the whole corpus, not in this slice, as check looks
                    // the entry up by it. A submission that wasn't taken gets id 0.
                    log << from + i << ' ' << a.status << ' '
                        << (taken && j.is_object() ? j.value("id", std::int64_t{0}) : std::int64_t{0}) << '\n';
                }
                // Players reading the boards, and new players arriving, between the runs sent.
                for (int r = 0; r < 2; ++r) {
                    const auto t1 = SteadyClock::now();
                    const Answer b =
                        c.send(http::verb::get, r == 0 ? "/v1/boards/all?limit=20" : "/v1/boards/today?limit=20");
                    if (b.status == 200)
                        reads.add(since(t1));
                    else
                        ++readFailures;
                }
                // Registers an install on about a quarter of the submissions. Adding the worker
                // number shifts which ones: worker 1 does it on submissions 3, 7 and 11.
                if ((i + static_cast<std::size_t>(w)) % 4 == 0) {
                    const auto t2 = SteadyClock::now();
                    if (c.send(http::verb::post, "/v1/installs").status == 201) registered.add(since(t2));
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    const double elapsed = since(began);
    std::printf(
        "%s: %.1f s; submissions %s, %d retried, %d refused, %d unanswered; board reads %s, %d failed; "
        "registrations %s\n",
        args.get("--label", "load").c_str(), elapsed, submitted.summary(elapsed).c_str(), retries.load(),
        refusedAnswers.load(), unanswered.load(), reads.summary(elapsed).c_str(), readFailures.load(),
        registered.summary(elapsed).c_str());
    return unanswered.load() == 0 && refusedAnswers.load() == 0 ? 0 : 1;
}

// As many board reads (the top, and pages further down) and registrations as the service answers, for a
// bounded time: their throughput and latencies.
int reads(const Args& args) {
    const double seconds = args.number("--seconds", 10.0);
    const int clients = static_cast<int>(args.number("--clients", 16));
    Latencies boards, registered;
    std::atomic<int> failed{0};
    const auto began = SteadyClock::now();
    std::vector<std::thread> threads;
    for (int w = 0; w < clients; ++w) {
        threads.emplace_back([&, w] {
            Client c(args.get("--server"));
            for (int i = 0; since(began) < seconds; ++i) {
                const auto t0 = SteadyClock::now();
                // One request in ten is a registration, and the rest are board reads.
                if (i % 10 == 9) {
                    if (c.send(http::verb::post, "/v1/installs").status == 201) {
                        registered.add(since(t0));
                    } else {
                        ++failed;
                    }
                    continue;
                }
                // Every fourth step reads a page further down, at an offset below 200 that varies
                // with step and worker: step 3 of worker 2 reads from 23. The other steps read the
                // top, even ones of the whole board and odd ones of today's.
                const std::string target = i % 4 == 3
                                               ? "/v1/boards/all?limit=20&offset=" + std::to_string((i * 7 + w) % 200)
                                               : (i % 2 ? "/v1/boards/today?limit=20" : "/v1/boards/all?limit=20");
                if (c.send(http::verb::get, target).status == 200) {
                    boards.add(since(t0));
                } else {
                    ++failed;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    const double elapsed = since(began);
    std::printf("reads: %.1f s from %d clients; board reads %s; registrations %s; %d failed\n", elapsed, clients,
                boards.summary(elapsed).c_str(), registered.summary(elapsed).c_str(), failed.load());
    return failed.load() == 0 ? 0 : 1;
}

// Polls until no run waits for verification (or the time runs out): true when none waits.
bool waitForQueue(zintaro::server::pg::Connection& db, double seconds) {
    const auto began = SteadyClock::now();
    while (since(began) < seconds) {
        try {
            // A run being verified counts too: it has left the queue but has no result yet.
            if (db.run("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'verifying')").integer(0, 0) == 0) {
                return true;
            }
        } catch (const std::exception&) {}
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Waits for the queue to empty and says how fast it emptied: the verification rate of the workers running.
int drain(const Args& args) {
    zintaro::server::pg::Connection db(args.get("--database"));
    // Counted once, before the clock starts. Runs that arrive later lengthen the wait but aren't
    // in the count, so the rate holds for a load that has ended: 500 runs in 4 s give 125 runs/s.
    const auto waiting = db.run("SELECT COUNT(*) FROM runs WHERE status IN ('queued', 'verifying')").integer(0, 0);
    const auto began = SteadyClock::now();
    const bool empty = waitForQueue(db, args.number("--wait", 300.0));
    const double s = since(began);
    std::printf("%lld runs verified in %.2f s: %.1f runs/s\n", static_cast<long long>(waiting), s,
                static_cast<double>(waiting) / std::max(s, 1e-3));
    return empty ? 0 : 1;
}

// For queries whose first row and column hold the one number asked for.
std::int64_t count(zintaro::server::pg::Connection& db, const std::string& sql) { return db.run(sql).integer(0, 0); }

// Goes from single runs to the whole database to the board as served. Broken rules are collected
// and not returned at once, so one call reports all of them; an exception still ends it early.
int check(const Args& args) {
    zintaro::server::pg::Connection db(args.get("--database"));
    const std::vector<Entry> corpus = readCorpus(args.get("--corpus"));
    std::vector<std::string> failures;
    auto expect = [&](bool held, const std::string& what) {
        if (!held) failures.push_back(what);
    };
    // Must come first: the checks below take each run as finished, and would count one still in
    // the queue as wrong.
    expect(waitForQueue(db, args.number("--wait", 120.0)), "runs still wait for verification");

    // What the load generator was answered: each run it was told was taken must be held and finished.
    std::ifstream log(args.get("--log"));
    std::size_t index = 0;
    int status = 0;
    std::int64_t id = 0;
    int accepted = 0, ranked = 0, refused = 0, lost = 0, wrong = 0, unanswered = 0;
    std::set<std::int64_t> ids;
    while (log >> index >> status >> id) {
        if (status != 200 && status != 202) {
            ++unanswered;
            continue;
        }
        ++accepted;
        // Such a line still counts as accepted, but its run is judged once: two lines with the
        // same id give 2 accepted and 1 ranked.
        if (!ids.insert(id).second) continue;  // answered twice (a retry after a lost answer): the same run
        // The scores are counted in a subquery and not joined, so a run without a score still
        // gives its row and isn't mistaken for a lost one.
        const auto q = db.run(
            "SELECT r.status, r.verdict, r.reason, (SELECT COUNT(*) FROM scores s WHERE s.run_id = r.id) FROM runs r "
            "WHERE r.id = $1",
            {zintaro::server::pg::number(id)});
        if (q.rows() == 0) {
            ++lost;
            continue;
        }
        // The log holds positions only, so the corpus given here has to be the one that was sent.
        const bool honest = index < corpus.size() && corpus[index].tamper.empty();
        const std::string state = q.text(0, 0);
        const std::int64_t scores = q.integer(0, 3);
        // The outcome must fit what was sent. An honest run that was rejected and a tampered one
        // that was verified both fall through to wrong, however consistent their rows are.
        if (state == "verified" && scores == 1 && honest) {
            ++ranked;
        } else if (state == "rejected" && !q.text(0, 1).empty() && !q.text(0, 2).empty() && scores == 0 && !honest) {
            ++refused;
        } else {
            ++wrong;
            // Three examples are enough to look into; the total is reported after the loop.
            if (wrong <= 3) {
                failures.push_back("run " + std::to_string(id) + " (" + (honest ? "honest" : corpus[index].tamper) +
                                   ") is " + state + " " + q.text(0, 1) + " with " + std::to_string(scores) +
                                   " scores: " + q.text(0, 2));
            }
        }
    }
    expect(lost == 0, std::to_string(lost) + " runs answered as taken are not held");
    expect(wrong == 0, std::to_string(wrong) + " runs neither ranked once nor refused with their reason");
    expect(unanswered == 0, std::to_string(unanswered) + " submissions were never taken");

    // The database as a whole.
    expect(count(db, "SELECT COUNT(*) FROM scores s JOIN runs r ON r.id = s.run_id WHERE r.status <> 'verified'") == 0,
           "a score of a run that is not verified");
    expect(count(db,
                 "SELECT COUNT(*) FROM runs r WHERE r.status = 'verified' AND NOT EXISTS (SELECT 1 FROM scores s "
                 "WHERE s.run_id = r.id)") == 0,
           "a verified run without its score");
    expect(count(db, "SELECT COUNT(*) FROM runs WHERE status = 'rejected' AND (verdict = '' OR reason = '')") == 0,
           "a refused run without its reason");
    // Grouping by board and period lets an install stand on several boards and in several periods,
    // but just once in each.
    expect(count(db,
                 "SELECT COUNT(*) FROM (SELECT 1 FROM bests GROUP BY board, period, install_id HAVING COUNT(*) > "
                 "1) d") == 0,
           "an install twice on a board");
    expect(count(db,
                 "SELECT COUNT(*) FROM (SELECT 1 FROM bests GROUP BY board, period, run_id HAVING COUNT(*) > 1) "
                 "d") == 0,
           "a run twice on a board");
    // Each board is each install's best verified run of its period, and nothing else.
    const std::int64_t differ = count(
        db,
        "WITH v AS (SELECT install_id, metres, received_at FROM runs WHERE status = 'verified'), "
        "expected AS (SELECT 'all' AS board, '' AS period, install_id, MAX(metres) AS m FROM v GROUP BY install_id "
        "UNION ALL SELECT 'today', to_char(to_timestamp(received_at) AT TIME ZONE 'UTC', 'YYYY-MM-DD'), install_id, "
        "MAX(metres) FROM v GROUP BY 2, 3 "
        "UNION ALL SELECT 'week', to_char(to_timestamp(received_at) AT TIME ZONE 'UTC', 'IYYY-\"W\"IW'), install_id, "
        "MAX(metres) FROM v GROUP BY 2, 3) "
        "SELECT COUNT(*) FROM expected e FULL JOIN (SELECT board, period, install_id, metres FROM bests WHERE board "
        "<> 'daily') b USING (board, period, install_id) WHERE e.m IS DISTINCT FROM b.metres");
    expect(differ == 0, std::to_string(differ) + " board entries differ from the runs table");
    // The comparison above sees distances only. This one follows run_id, and so finds an entry
    // with the right distance that points at another run.
    expect(count(db,
                 "SELECT COUNT(*) FROM bests b JOIN runs r ON r.id = b.run_id WHERE r.status <> 'verified' OR "
                 "r.install_id <> b.install_id OR r.metres <> b.metres") == 0,
           "a board entry whose run is not that install's verified run of that distance");

    // The board as players read it through the balancer: the table's order, no install twice.
    Client c(args.get("--server"));
    const auto served = c.send(http::verb::get, "/v1/boards/all?limit=100").json();
    // Ties in distance are settled by at and then install_id. Without a full order, equal
    // distances could come in another sequence than served and look like a difference.
    const auto q = db.run(
        "SELECT install_id, metres, run_id FROM bests WHERE board = 'all' AND period = '' ORDER BY metres DESC, at, "
        "install_id LIMIT 100");
    std::set<std::int64_t> installs;
    // Equal sizes are required first, so the loop can index the served entries by row. It stops at
    // the first difference.
    bool same = served.is_object() && served.contains("entries") &&
                served["entries"].size() == static_cast<std::size_t>(q.rows());
    for (int r = 0; same && r < q.rows(); ++r) {
        const auto& e = served["entries"][static_cast<std::size_t>(r)];
        // A field missing from the entry reads as -1 and so doesn't match the stored value.
        same = e.value("metres", -1) == q.integer(r, 1) && e.value("run", std::int64_t{-1}) == q.integer(r, 2) &&
               installs.insert(q.integer(r, 0)).second;
    }
    expect(same, "the board served is not the board stored: " + served.dump().substr(0, 200));

    // For information only: a run that took more than one attempt is counted and printed, but
    // breaks no rule.
    std::int64_t attempts = 0;
    for (const std::int64_t run : ids) {
        attempts += count(db, "SELECT COUNT(*) FROM runs WHERE id = " + std::to_string(run) + " AND attempts > 1");
    }
    std::printf(
        "checked: %d accepted, %d ranked once, %d refused with their reason, %d lost, %lld taken again after a "
        "lease ran out; %s\n",
        accepted, ranked, refused, lost, static_cast<long long>(attempts),
        failures.empty() ? "every invariant held" : "INVARIANTS BROKEN");
    for (const auto& f : failures) std::printf("  broken: %s\n", f.c_str());
    return failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cluster_load corpus|send|check|drain|reads --OPTION VALUE ...\n");
        return 2;
    }
    Args args;
    // Takes the options in pairs: a last name without a value is dropped, and of a repeated option
    // the last value holds.
    for (int i = 2; i + 1 < argc; i += 2) args.values[argv[i]] = argv[i + 1];
    const std::string command = argv[1];
    // Turns what the commands let through, such as a database error, into a message and exit code
    // 1. Code 2 is kept for wrong usage.
    try {
        if (command == "corpus") return corpus(args);
        if (command == "send") return send(args);
        if (command == "check") return check(args);
        if (command == "drain") return drain(args);
        if (command == "reads") return reads(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cluster_load %s: %s\n", command.c_str(), e.what());
        return 1;
    }
    std::fprintf(stderr, "cluster_load: unknown command %s\n", command.c_str());
    return 2;
}
