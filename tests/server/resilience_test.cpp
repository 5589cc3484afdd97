// Nothing accepted is lost and nothing is ranked twice: a worker killed in the middle of a replay, and a
// server killed and started again while runs are being sent.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;
using nlohmann::json;

const std::string kLater = "100000";

std::string sql(const ServerProcess& server, const std::string& query) { return server.sql(query); }

TEST(Resilience, AWorkerKilledMidReplayLosesNothingAndTheRunIsRankedOnce) {
    ServerProcess server;
    ASSERT_TRUE(server.start({"--workers", "0"})) << server.error;
    const std::string install = server.newInstall();
    const Ticket ticket = startRun(server, install);
    // A long run (over five minutes of play), whose replay lasts long enough to be caught in.
    const std::string bytes = recordRun(ticket.seed, 20000, server.folder());
    server.stop();
    const std::vector<std::string> options = {"--workers", "1", "--lease", "1", "--clock-offset", kLater};
    ASSERT_TRUE(server.start(options)) << server.error;
    const Reply accepted = server.post("/v1/runs", bytes, install, {{"Run-Token", ticket.token}});
    ASSERT_EQ(accepted.status, 202);
    const std::int64_t id = accepted.json()["id"];
    bool caught = false;
    for (int i = 0; i < 2000 && !caught; ++i) {
        caught = server.get("/metrics").body.find("zintaro_verifications_in_flight 1") != std::string::npos;
        if (!caught) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(caught) << "the replay was never seen in flight";
    server.kill();
    ASSERT_EQ(sql(server, "SELECT status, attempts FROM runs"), "verifying|1\n") << "killed with the run in hand";

    ASSERT_TRUE(server.start(options)) << server.error;
    const json verdict = waitForVerdict(server, install, id);
    EXPECT_EQ(verdict.value("status", ""), "verified") << verdict.dump();
    server.stop();
    EXPECT_EQ(sql(server, "SELECT attempts FROM runs"), "2\n") << "its lease ran out and another worker took it";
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
        bodies.push_back(recordRun(tickets.back().seed, 1200 + 100 * i, server.folder()));
    }
    server.stop();
    const std::vector<std::string> options = {"--workers", "2", "--lease", "1", "--clock-offset", kLater};
    ASSERT_TRUE(server.start(options)) << server.error;
    std::atomic<unsigned short> port{server.port()};
    std::atomic<int> sent{0};
    std::vector<std::int64_t> accepted(kRuns, 0);
    // The sender retries each run until it is answered, as the game does with its queued runs.
    std::thread sender([&] {
        for (int i = 0; i < kRuns; ++i) {
            for (int attempt = 0; attempt < 500 && accepted[static_cast<std::size_t>(i)] == 0; ++attempt) {
                try {
                    const Reply r = request(port, "POST", "/v1/runs", bodies[static_cast<std::size_t>(i)],
                                            {{"Authorization", "Bearer " + installs[static_cast<std::size_t>(i)]},
                                             {"Run-Token", tickets[static_cast<std::size_t>(i)].token}});
                    if (r.status == 202) accepted[static_cast<std::size_t>(i)] = r.json()["id"];
                } catch (const std::exception&) { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
            }
            ++sent;
        }
    });
    while (sent < kRuns / 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.kill();
    ASSERT_TRUE(server.start(options)) << server.error;
    port = server.port();
    sender.join();

    std::set<std::int64_t> ids;
    for (int i = 0; i < kRuns; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ASSERT_NE(accepted[index], 0) << "run " << i << " was never accepted";
        ids.insert(accepted[index]);
        const json verdict = waitForVerdict(server, installs[index], accepted[index]);
        EXPECT_EQ(verdict.value("status", ""), "verified") << i << ": " << verdict.dump();
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kRuns));
    server.stop();
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM runs"), std::to_string(kRuns) + "\n") << "each run held once";
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM scores"), std::to_string(kRuns) + "\n");
    EXPECT_EQ(sql(server, "SELECT COUNT(*) FROM bests WHERE board = 'all'"), std::to_string(kRuns) + "\n");
}

}  // namespace
