// Load through the balancer: the corpus sent at a steady pace with board reads and registrations
// between, retried as the game retries; and reads and registrations alone, as fast as they are answered.
#include <atomic>
#include <cstdio>
#include <thread>

#include "common.h"

namespace cluster_load {

// Worker threads share one counter and claim entries of the corpus from it. For each entry a
// worker waits for its due time, submits until it has a final answer or gives up, logs the
// outcome, then reads two boards and now and then registers an install.
int send(const Args& args) {
    const std::vector<Entry> all = readCorpus(args.get("--corpus"));
    const std::size_t from = static_cast<std::size_t>(args.number("--from", 0));
    // The range is cut to what the corpus holds: with 100 entries, --from 90 and --count 100 leave
    // 10, and a --from at or past the end leaves 0 instead of wrapping the unsigned subtraction.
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
    // Opened for appending, so several sends given the same log add to it.
    std::ofstream log(args.get("--log"), std::ios::app);
    const auto began = SteadyClock::now();
    std::vector<std::thread> threads;
    for (int w = 0; w < clients; ++w) {
        threads.emplace_back([&, w] {
            Client c(args.get("--server"));
            // The time is tested before the counter is advanced, so a worker stopped by the clock
            // claims no entry it would then leave unsent.
            for (std::size_t i; since(began) < seconds && (i = next++) < count;) {
                // Paced: the i-th submission leaves no sooner than i / rate seconds in.
                const auto due = began + std::chrono::duration_cast<SteadyClock::duration>(
                                             std::chrono::duration<double>(static_cast<double>(i) / rate));
                // At a rate of 10, submission 25 is due 2.5 s after the start. A due time already
                // past returns at once, so workers that fell behind catch up without waiting.
                std::this_thread::sleep_until(due);
                const Entry& e = all[from + i];
                auto headers = bearer(e.install);
                headers.emplace_back("Run-Token", e.ticket);
                // Started after the pacing wait and before the first try, so the latency of a
                // submission holds its retries and the pauses between them, but not the wait for
                // its turn.
                const auto t0 = SteadyClock::now();
                Answer a;
                // As the game does with its queued runs: the same body again until a server takes it.
                while (since(t0) < kGiveUpSeconds) {
                    a = c.send(http::verb::post, "/v1/runs", e.body, headers);
                    // 200, 202 and client errors other than 429 are final. No answer (0), 429 and
                    // server errors go round again after 200 ms with the same body and token.
                    if (a.status == 200 || a.status == 202 || (a.status >= 400 && a.status < 500 && a.status != 429))
                        break;
                    ++retries;
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                }
                const bool taken = a.status == 200 || a.status == 202;
                if (taken) submitted.add(since(t0));
                if (!taken && a.status != 0 && a.status < 500) ++refusedAnswers;
                if (!taken && (a.status == 0 || a.status >= 500)) ++unanswered;
                {
                    // One log line per submission: the entry's position in the whole corpus, the
                    // last status, and the id from the answer, or 0 if the run was not taken or no
                    // id came. The lock keeps lines of different workers from mixing.
                    std::lock_guard lock(logMutex);
                    const auto j = a.json();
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
                // About one submission in four is followed by a registration; the worker number
                // shifts which ones, so worker 0 registers after entry 4 and worker 1 after entry
                // 3.
                if ((i + static_cast<std::size_t>(w)) % 4 == 0) {
                    const auto t2 = SteadyClock::now();
                    if (c.send(http::verb::post, "/v1/installs").status == 201) registered.add(since(t2));
                }
            }
        });
    }
    // The workers hold references to the locals above, so they must all be joined before the
    // figures are read and the function returns.
    for (auto& t : threads) t.join();
    const double elapsed = since(began);
    std::printf(
        "%s: %.1f s; submissions %s, %d retried, %d refused, %d unanswered; board reads %s, %d failed; "
        "registrations %s\n",
        args.get("--label", "load").c_str(), elapsed, submitted.summary(elapsed).c_str(), retries.load(),
        refusedAnswers.load(), unanswered.load(), reads.summary(elapsed).c_str(), readFailures.load(),
        registered.summary(elapsed).c_str());
    // Failed board reads are printed but do not change the exit code; a refused or unanswered
    // submission does.
    return unanswered.load() == 0 && refusedAnswers.load() == 0 ? 0 : 1;
}

// As many board reads (the top, and pages further down) and registrations as the service answers, for a
// bounded time: their throughput and latencies.
int reads(const Args& args) {
    // Each worker sends its next request as soon as the last one is answered, so the load is set
    // by the number of clients and the service's speed. The clock is tested between requests, and
    // one under way at the end is still finished and counted.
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
                // Every tenth request of a worker is a registration, and the continue keeps it out
                // of the board figures.
                if (i % 10 == 9) {
                    if (c.send(http::verb::post, "/v1/installs").status == 201) {
                        registered.add(since(t0));
                    } else {
                        ++failed;
                    }
                    continue;
                }
                // Of the board reads, i % 4 == 3 asks for a page further down: worker 2 at i = 3
                // gets offset (21 + 2) % 200 = 23. Other odd i read today's board, even i the top
                // of the full one.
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
}  // namespace cluster_load
