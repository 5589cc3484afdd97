// Nothing accepted is lost and nothing is ranked twice: a worker killed in the middle of a replay, a
// server killed and started again while runs are being sent, a worker host frozen past its lease, the
// database restarted under the servers; and the API and worker roles sharing one database.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;
using nlohmann::json;

// The runs are recorded faster than they could be played, so the server that receives them has its
// clock moved past their length.
const std::string kLater = "100000";

// Queries go to the database and not through the running server, so they can also be made after a
// stop or a kill.
std::string sql(const ServerProcess& server, const std::string& query) { return server.sql(query); }

TEST(Resilience, AWorkerKilledMidReplayLosesNothingAndTheRunIsRankedOnce) {
    ServerProcess server;
    // No workers are needed yet: this first start only hands out the install and the ticket. The
    // server is then started again with its clock moved on, and the ticket stays good because it
    // is held in the database.
    ASSERT_TRUE(server.start({"--workers", "0"})) << server.error;
    const std::string install = server.newInstall();
    const Ticket ticket = startRun(server, install);
    // A long run (over five minutes of play), whose replay lasts long enough to be caught in.
    const std::string bytes = recordRun(ticket.seed, 20000, server.folder());
    server.stop();
    // The one-second lease keeps the test short: the killed worker's run can be taken again soon
    // after the restart.
    const std::vector<std::string> options = {"--workers", "1", "--lease", "1", "--clock-offset", kLater};
    ASSERT_TRUE(server.start(options)) << server.error;
    const Reply accepted = server.post("/v1/runs", bytes, install, {{"Run-Token", ticket.token}});
    ASSERT_EQ(accepted.status, 202);
    const std::int64_t id = accepted.json()["id"];
    bool caught = false;
    // Looks at the metrics about every millisecond, up to 2000 times. A replay that began and
    // ended between two looks would be missed, which is why the run is so long.
    for (int i = 0; i < 2000 && !caught; ++i) {
        caught = server.get("/metrics").body.find("zintaro_verifications_in_flight 1") != std::string::npos;
        if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(caught) << "the replay was never seen in flight";
    server.kill();
    // The attempt is counted when a worker takes the run and not when it finishes, so the killed
    // one already shows as 1.
    ASSERT_EQ(sql(server, "SELECT status, attempts FROM runs"), "verifying|1\n") << "killed with the run in hand";

    ASSERT_TRUE(server.start(options)) << server.error;
    // Nobody sends the run again: the restarted server finds it in the database, still marked as
    // verifying, and replays it from the start once the lease is over.
    const json verdict = waitForVerdict(server, install, id);
    EXPECT_EQ(verdict.value("status", ""), "verified") << verdict.dump();
    server.stop();
    EXPECT_EQ(sql(server, "SELECT attempts FROM runs"), "2\n") << "its lease ran out and another worker took it";
    // Two attempts but a single score, so the broken replay left nothing on the boards.
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM scores"), "1\n");
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM bests WHERE board = 'all'"), "1\n");
}

TEST(Resilience, AServerKilledAndRestartedUnderSubmissionsLosesNoAcceptedRun) {
    ServerProcess server;
    ASSERT_TRUE(server.start({"--workers", "0"})) << server.error;
    constexpr int kRuns = 10;
    std::vector<std::string> installs, bodies;
    std::vector<Ticket> tickets;
    for (int i = 0; i < kRuns; ++i) {
        installs.push_back(server.newInstall());
        tickets.push_back(startRun(server, installs.back()));
        // Ten runs of 1200 to 2100 frames, each from its own install, so that every one of them
        // should end as that install's best.
        bodies.push_back(recordRun(tickets.back().seed, 1200 + 100 * i, server.folder()));
    }
    server.stop();
    const std::vector<std::string> options = {"--workers", "2", "--lease", "1", "--clock-offset", kLater};
    ASSERT_TRUE(server.start(options)) << server.error;
    // Atomic because the main thread changes it after the restart while the sender is reading it.
    std::atomic<unsigned short> port{server.port()};
    std::atomic<int> sent{0};
    // A plain vector is enough: only the sender touches it while the thread runs, and the main
    // thread reads it after the join. Zero means not accepted yet.
    std::vector<std::int64_t> accepted(kRuns, 0);
    // The sender retries each run until it is answered, as the game does with its queued runs.
    std::thread sender([&] {
        for (int i = 0; i < kRuns; ++i) {
            for (int attempt = 0; attempt < 500 && accepted[static_cast<std::size_t>(i)] == 0; ++attempt) {
                try {
                    // Uses the free request() with the port loaded afresh at each attempt, so the
                    // sender never touches the ServerProcess that the main thread is killing and
                    // starting again.
                    const Reply r = request(port, "POST", "/v1/runs", bodies[static_cast<std::size_t>(i)],
                                            {{"Authorization", "Bearer " + installs[static_cast<std::size_t>(i)]},
                                             {"Run-Token", tickets[static_cast<std::size_t>(i)].token}});
                    // Any other status leaves the entry at 0 and the run is tried again. A refused
                    // or broken connection throws instead and waits 10 ms, so 500 attempts cover
                    // about five seconds without a server.
                    if (r.status == 202) accepted[static_cast<std::size_t>(i)] = r.json()["id"];
                } catch (const std::exception&) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
            }
            // Counted whether the run was accepted or given up, so the main thread's wait for half
            // of them always ends.
            ++sent;
        }
    });
    while (sent < kRuns / 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // At least five runs have been dealt with by now and the sender is still going, so the kill
    // can fall in the middle of a request.
    server.kill();
    ASSERT_TRUE(server.start(options)) << server.error;
    // The new server may listen on another port, and the sender picks it up at its next attempt.
    port = server.port();
    // Joined before accepted is read, which is what makes the sender's writes visible here.
    sender.join();

    std::set<std::int64_t> ids;
    for (int i = 0; i < kRuns; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ASSERT_NE(accepted[index], 0) << "run " << i << " was never accepted";
        // A set drops repeats, so ending with ten ids shows that no two runs were given the same
        // one.
        ids.insert(accepted[index]);
        const json verdict = waitForVerdict(server, installs[index], accepted[index]);
        EXPECT_EQ(verdict.value("status", ""), "verified") << i << ": " << verdict.dump();
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kRuns));
    server.stop();
    // A run may have been stored just before the kill with its answer lost, and then sent again.
    // Exactly ten rows show that such a repeat is not held as a second run.
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM runs"), std::to_string(kRuns) + "\n") << "each run held once";
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM scores"), std::to_string(kRuns) + "\n");
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM bests WHERE board = 'all'"), std::to_string(kRuns) + "\n");
}

}  // namespace

namespace {

using namespace zintaro::server::testing;
using nlohmann::json;

// Waits until the server has a verification in hand (its metrics say so).
bool caughtInFlight(const ServerProcess& worker) {
    // Gives up after 5000 looks, at least five seconds, and returns false, so callers must check
    // the result.
    for (int i = 0; i < 5000; ++i) {
        if (worker.get("/metrics").body.find("zintaro_verifications_in_flight 1") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(Roles, AnApiServerQueuesRunsThatAWorkerHostOnTheSameDatabaseVerifies) {
    ServerProcess api;
    ASSERT_TRUE(api.start({"--role", "api"})) << api.error;
    const std::string install = api.newInstall();
    const Ticket ticket = startRun(api, install);
    const std::string bytes = recordRun(ticket.seed, 1500, api.folder());
    api.stop();
    ASSERT_TRUE(api.start({"--role", "api", "--clock-offset", kLater})) << api.error;
    const Reply accepted = api.post("/v1/runs", bytes, install, {{"Run-Token", ticket.token}});
    ASSERT_EQ(accepted.status, 202) << accepted.body;
    const std::int64_t id = accepted.json()["id"];
    // Half a second is time enough for a worker, had this server one, to take the run out of the
    // queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(api.get("/v1/runs/" + std::to_string(id), install).json().value("status", ""), "queued")
        << "an API server verifies nothing";

    // Built from the API's process so that both use the same database. Declared after it, the
    // worker is also destroyed first.
    ServerProcess worker(api);
    ASSERT_TRUE(worker.start({"--role", "worker", "--workers", "1", "--clock-offset", kLater})) << worker.error;
    EXPECT_EQ(worker.get("/health").status, 200);
    EXPECT_EQ(worker.get("/metrics").status, 200);
    EXPECT_EQ(worker.get("/v1/boards/all").status, 404) << "a worker host serves no API";
    EXPECT_EQ(worker.post("/v1/installs", "").status, 404);
    // The verdict is asked of the API although the worker reaches it: the two share it only
    // through the database.
    const json verdict = waitForVerdict(api, install, id);
    EXPECT_EQ(verdict.value("status", ""), "verified") << verdict.dump();
    EXPECT_EQ(api.get("/v1/boards/all").json()["entries"].size(), 1u);
}

TEST(Roles, AWorkerFrozenPastItsLeaseLosesItsRunAndDoesNotRankItAgain) {
    ServerProcess api;
    ASSERT_TRUE(api.start({"--role", "api"})) << api.error;
    const std::string install = api.newInstall();
    const Ticket ticket = startRun(api, install);
    const std::string bytes = recordRun(ticket.seed, 20000, api.folder());
    api.stop();
    ASSERT_TRUE(api.start({"--role", "api", "--clock-offset", kLater})) << api.error;
    const Reply accepted = api.post("/v1/runs", bytes, install, {{"Run-Token", ticket.token}});
    ASSERT_EQ(accepted.status, 202);
    const std::int64_t id = accepted.json()["id"];

    // Both hosts get the same options. The short lease lets the second one take over soon after
    // the first is frozen.
    const std::vector<std::string> worker = {"--role",  "worker", "--workers",      "1",
                                             "--lease", "1",      "--clock-offset", kLater};
    ServerProcess frozen(api);
    ASSERT_TRUE(frozen.start(worker)) << frozen.error;
    ASSERT_TRUE(caughtInFlight(frozen)) << "the replay was never seen in flight";
    // Unlike a kill, a freeze leaves the process alive with its replay half done, so it can come
    // back later and try to hand in a verdict.
    frozen.freeze();
    // Started only once the first host is known to hold the run, or this one might have taken it
    // first.
    ServerProcess other(api);
    ASSERT_TRUE(other.start(worker)) << other.error;
    const json verdict = waitForVerdict(api, install, id);
    EXPECT_EQ(verdict.value("status", ""), "verified") << verdict.dump();
    // Stopped before the other is resumed, so that whatever happens to the run from here on is the
    // thawed host's doing.
    other.stop();
    // Back after its lease: its verdict comes too late and is refused, the run stays ranked once.
    frozen.resume();
    // Waits up to a minute (600 times 100 ms) for the thawed host to finish its replay and report
    // the lost lease in its error output.
    for (int i = 0; i < 600 && frozen.errors().find("ran out") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(frozen.errors().find("the lease on run " + std::to_string(id) + " ran out"), std::string::npos)
        << frozen.errors();
    EXPECT_EQ(frozen.stop(), 0);
    // One attempt by each host: the frozen one's first and the other's second. The late verdict
    // changes neither the status nor the counts below.
    EXPECT_EQ(sql(api, "SELECT status, attempts FROM runs"), "verified|2\n");
    EXPECT_EQ(sql(api, "SELECT COUNT(*) FROM scores"), "1\n");
    EXPECT_EQ(sql(api, "SELECT COUNT(*) FROM bests WHERE board = 'all'"), "1\n");
}

TEST(Resilience, ADatabaseRestartedIsAnswered503MeanwhileAndServedAgainWithoutARestartOfTheServers) {
    ServerProcess api;
    if (!api.onPostgres()) GTEST_SKIP() << "a restart of the database server is a PostgreSQL matter";
    ASSERT_TRUE(api.start({"--role", "api"})) << api.error;
    const std::string install = api.newInstall();
    const Ticket ticket = startRun(api, install);
    const std::string bytes = recordRun(ticket.seed, 1500, api.folder());
    api.stop();
    ASSERT_TRUE(api.start({"--role", "api", "--clock-offset", kLater})) << api.error;
    ServerProcess worker(api);
    ASSERT_TRUE(worker.start({"--role", "worker", "--workers", "1", "--clock-offset", kLater})) << worker.error;

    // Several connections in the pool, then a restart between two requests: every one of them is broken.
    std::vector<std::thread> readers;
    // Six readers at once make the server open several connections, where requests one after
    // another could all share a single one.
    for (int t = 0; t < 6; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 5; ++i) request(api.port(), "GET", "/v1/boards/all");
        });
    }
    for (auto& r : readers) r.join();
    ASSERT_TRUE(api.stopDatabase());
    ASSERT_TRUE(api.startDatabase()) << api.error;
    // At most the first call finds a broken connection; it takes the other idle ones with it.
    const int first = api.get("/v1/boards/all").status;
    EXPECT_TRUE(first == 200 || first == 503) << first;
    // Six good answers in a row show that no broken connection from before the restart is still
    // waiting in the pool.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(api.get("/v1/boards/all").status, 200) << i;

    // While the database is away: 503 with a time to come back, and nothing taken.
    ASSERT_TRUE(api.stopDatabase());
    const Reply away = api.get("/health");
    EXPECT_EQ(away.status, 503);
    EXPECT_EQ(away.header("retry-after"), "5");
    // The refusal must not use up the ticket, since the same run with the same token is sent again
    // below and has to be accepted.
    EXPECT_EQ(api.post("/v1/runs", bytes, install, {{"Run-Token", ticket.token}}).status, 503);
    // The worker host's health also depends on the database, even though it serves no API.
    EXPECT_EQ(worker.get("/health").status, 503);
    ASSERT_TRUE(api.startDatabase()) << api.error;

    // Back: the run is taken, and the worker host, which lived through both restarts, verifies it.
    const Reply accepted = api.post("/v1/runs", bytes, install, {{"Run-Token", ticket.token}});
    ASSERT_EQ(accepted.status, 202) << accepted.body;
    const json verdict = waitForVerdict(api, install, accepted.json()["id"]);
    EXPECT_EQ(verdict.value("status", ""), "verified") << verdict.dump();
    EXPECT_EQ(worker.get("/health").status, 200);
}

}  // namespace
