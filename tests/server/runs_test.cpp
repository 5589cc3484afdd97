// Submitted runs end to end on a real server: a headless game run ranked with the replay's distance,
// tampered runs refused with their reasons, the boards, the daily challenge and the admin commands.
#include <gtest/gtest.h>

#include <functional>

#include "replay/run_record.h"
#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;
using nlohmann::json;

// Runs are submitted to a server whose clock is this far ahead of the one that gave their tokens: the
// game's runs last their length, which the tests do not wait out.
const std::string kLater = "100000";

// A file that does not unpack fails the test without ending it, since a function that returns a
// value cannot use ASSERT; the caller then goes on with a default-constructed run.
zintaro::RunRecord parse(const std::string& bytes) {
    auto parsed = zintaro::unpack(bytes, ZINTARO_VERSION);
    EXPECT_TRUE(parsed.run) << parsed.error;
    return parsed.run ? *parsed.run : zintaro::RunRecord();
}

class RunsTest : public ::testing::Test {
protected:
    // The server starts on the unshifted clock, so the tokens a test takes first carry the present
    // time. A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(server.start({"--workers", "2"})) << server.error; }
    // The same database, the clock moved on past every run's length.
    void later(std::vector<std::string> options = {}) {
        // The old process has to be gone first: start() overwrites the pid and the pipe it holds.
        // The restarted server gets only the options passed here and the clock offset, not the
        // worker count of SetUp().
        server.stop();
        options.insert(options.end(), {"--clock-offset", kLater});
        // A fatal failure returns from this helper only; the test that called it goes on.
        ASSERT_TRUE(server.start(options)) << server.error;
    }
    // Sends a recorded run under its ticket's token and gives the run's id. The 202 means taken
    // in, not verified: the verdict comes later, through waitForVerdict(). On any other status the
    // test is marked failed and the id is 0.
    std::int64_t submit(const std::string& install, const Ticket& ticket, const std::string& bytes) {
        const Reply r = server.post("/v1/runs", bytes, install, {{"Run-Token", ticket.token}});
        EXPECT_EQ(r.status, 202) << r.body;
        return r.status == 202 ? r.json()["id"].get<std::int64_t>() : 0;
    }
    std::string sql(const std::string& query) { return server.sql(query); }

    // Each test has a fixture of its own, and so a fresh server, folder and database: ranks and
    // row counts start from nothing.
    ServerProcess server;
};

TEST_F(RunsTest, AHeadlessGameRunIsRankedWithTheReplaysDistance) {
    const std::string install = server.newInstall();
    server.put("/v1/me/name", R"({"name":"Corredora"})", install);
    const Ticket ticket = startRun(server, install);
    const std::string bytes = recordRun(ticket.seed, 3000, server.folder());
    // The distance the game itself wrote is the expected value; the server has to arrive at the
    // same number for the verdict and the board.
    const int metres = parse(bytes).metres;
    // A run of no distance would let the comparisons below pass without showing much.
    ASSERT_GT(metres, 0);
    later();
    const std::int64_t id = submit(install, ticket, bytes);
    EXPECT_EQ(submit(install, ticket, bytes), id) << "the same body again is the same run";
    const json verdict = waitForVerdict(server, install, id);
    ASSERT_EQ(verdict.value("status", ""), "verified") << verdict.dump();
    EXPECT_EQ(verdict["metres"], metres);
    EXPECT_EQ(verdict["ranks"]["all"]["rank"], 1);
    EXPECT_EQ(verdict["ranks"]["today"]["this_run"], true);

    const json board = server.get("/v1/boards/all").json();
    ASSERT_EQ(board["entries"].size(), 1u);
    EXPECT_EQ(board["entries"][0]["name"], "Corredora");
    EXPECT_EQ(board["entries"][0]["metres"], metres);
    // The board gives a path that is fetched with no install token, and the answer must be the
    // submitted file byte for byte.
    EXPECT_EQ(server.get(board["entries"][0]["run_url"].get<std::string>()).body, bytes) << "watch or race it";
    const json achievements = server.get("/v1/me/achievements", install).json()["achievements"];
    EXPECT_EQ(achievements[0]["percent"], 100.0) << metres << " m reach slot 1";

    // The added space makes this a body the server does not hold yet, so it is not answered as a
    // resend and the spent token decides.
    const Reply reused = server.post("/v1/runs", bytes + " ", install, {{"Run-Token", ticket.token}});
    EXPECT_EQ(reused.status, 409) << "one run per run token";
    EXPECT_EQ(server.post("/v1/runs", bytes, install, {{"Run-Token", "nope"}}).status, 202)
        << "a body already held answers with its run, whatever the token";
    // Two spaces make a body different from the one just refused as well, so the unknown token is
    // what the answer is about.
    EXPECT_EQ(server.post("/v1/runs", bytes + "  ", install, {{"Run-Token", "nope"}}).status, 400);
    EXPECT_EQ(server.post("/v1/runs", bytes + "  ", install).status, 400) << "no Run-Token";
    EXPECT_EQ(server.get("/v1/runs/" + std::to_string(id), server.newInstall()).status, 404) << "not another's run";
    // The resends answered with 202 added no second score, and the refused posts left none.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM scores"), "1\n");
}

// Every case starts from an honest recording made with its own ticket's seed and changes one
// thing, so each verdict can be put down to that change. All tokens are taken before the clock
// moves on, and the bodies are sent after it.
TEST_F(RunsTest, TamperedRunsAreRefusedWithTheirReasons) {
    using Change = std::function<std::string(std::string bytes, std::uint32_t seed)>;
    // Turns a change made in place on the record into a function from bytes to bytes. Packing the
    // record again keeps the file well formed, so it is the content that gets refused. The change
    // is captured by value because the returned function outlives this call.
    auto edit = [](std::function<void(zintaro::RunRecord&)> change) {
        return [change](std::string bytes, std::uint32_t) {
            zintaro::RunRecord run = parse(bytes);
            change(run);
            return zintaro::pack(run);
        };
    };
    // The label is printed when a check fails and also picks out the body recorded with another
    // seed; the last field is the verdict the server must give.
    struct Case {
        const char* what;
        Change change;
        const char* verdict;
    };
    // The edits index straight into the record: the tap moved is the middle one, and the hash
    // changed is the fourth, so the recording has to be long enough to hold them. Editing the
    // distance leaves inputs and hashes alone, which is why that run is refused for its end and
    // not for drifting.
    const Case cases[] = {
        {"one tap a frame later", edit([](zintaro::RunRecord& r) { r.inputs[r.inputs.size() / 2].frame += 1; }),
         "drifted"},
        {"the distance edited", edit([](zintaro::RunRecord& r) { r.metres += 25; }), "wrong_end"},
        {"a check hash edited", edit([](zintaro::RunRecord& r) { r.checks[3].hash ^= 1; }), "drifted"},
        {"another seed", [](std::string, std::uint32_t seed) { return recordRun(seed + 1, 3000, "/dev/null"); },
         "wrong_seed"},
        {"not a run", [](std::string, std::uint32_t) { return std::string("zintaro-run 2\ngarbage\n"); }, "bad_file"},
        {"another game version", edit([](zintaro::RunRecord& r) { r.gameVersion = "0.0.9"; }), "other_version"},
    };
    const std::string install = server.newInstall();
    std::vector<Ticket> tickets;
    std::vector<std::string> bodies;
    for (const Case& c : cases) {
        tickets.push_back(startRun(server, install));
        const auto scratch = server.folder() / "tampered";
        std::string honest = recordRun(tickets.back().seed, 3000, scratch);
        ASSERT_FALSE(honest.empty());
        // For a ticket with seed 7 this sends a run of seed 8: an honest recording, but not the
        // one its token was given for.
        bodies.push_back(std::string(c.what) == "another seed" ? recordRun(tickets.back().seed + 1, 3000, scratch)
                                                               : c.change(honest, tickets.back().seed));
    }
    later();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::int64_t id = submit(install, tickets[i], bodies[i]);
        const json verdict = waitForVerdict(server, install, id);
        // Reading with a default makes an absent field a failed comparison that prints the whole
        // answer.
        EXPECT_EQ(verdict.value("status", ""), "rejected") << cases[i].what << ": " << verdict.dump();
        EXPECT_EQ(verdict.value("verdict", ""), cases[i].verdict) << cases[i].what << ": " << verdict.dump();
        EXPECT_FALSE(verdict.value("reason", "").empty()) << cases[i].what;
    }
    EXPECT_TRUE(server.get("/v1/boards/all").json()["entries"].empty());
    const json mine = server.get("/v1/me/runs", install).json()["runs"];
    EXPECT_EQ(mine.size(), std::size(cases)) << "every refusal is shown to its install";
}

TEST_F(RunsTest, ARunSentSoonerThanItsOwnLengthIsRefused) {
    const std::string install = server.newInstall();
    const Ticket ticket = startRun(server, install);
    const std::string bytes = recordRun(ticket.seed, 3000, server.folder());
    // There is no call to later() here: the headless game gets through its 3000 frames faster than
    // they would last in play, so on the unshifted clock the run arrives too early.
    const json verdict = waitForVerdict(server, install, submit(install, ticket, bytes));
    EXPECT_EQ(verdict.value("verdict", ""), "too_soon") << verdict.dump();
    EXPECT_NE(verdict["reason"].get<std::string>().find("sooner than the run's own length"), std::string::npos);
}

TEST_F(RunsTest, TheDailyChallengeSharesItsSeedAndTheSameRunFromAnotherInstallIsRefused) {
    const std::string ana = server.newInstall(), copier = server.newInstall();
    const Ticket a = startRun(server, ana, true), c = startRun(server, copier, true);
    EXPECT_EQ(a.seed, c.seed) << "every player plays the same run today";
    // Read before the clock moves on, so the date and seed kept here belong to the challenge both
    // tickets were given.
    const json daily = server.get("/v1/daily").json();
    EXPECT_EQ(daily["seed"], a.seed);
    EXPECT_TRUE(daily["best"].is_null());
    // One recording serves both installs because their seeds are equal; the copy therefore fits
    // its own token and is refused only for being a copy.
    const std::string bytes = recordRun(a.seed, 3000, server.folder());
    later();
    const std::int64_t mine = submit(ana, a, bytes);
    // The first run must have its verdict before the copy is sent, so that there is no doubt which
    // of the two came first.
    EXPECT_EQ(waitForVerdict(server, ana, mine)["status"], "verified");
    // Identical bytes from another install are taken in as a run of their own and then rejected,
    // whereas the same install sending them again gets its first run back.
    const json copied = waitForVerdict(server, copier, submit(copier, c, bytes));
    EXPECT_EQ(copied.value("verdict", ""), "duplicate") << copied.dump();
    EXPECT_EQ(copied["reason"], "the same run was sent by another install");
    // The server's clock has moved on a day: the challenge played is read by its date.
    const std::string date = daily["date"];
    const json played = server.get("/v1/daily?date=" + date).json();
    EXPECT_EQ(played["seed"], a.seed);
    ASSERT_EQ(played["board"].size(), 1u);
    // The best is the id of the first install's run; the refused copy did not take its place.
    EXPECT_EQ(played["best"]["run"], mine);
    EXPECT_EQ(server.get("/v1/boards/daily?date=" + date).json()["entries"].size(), 1u);
    EXPECT_TRUE(server.get("/v1/boards/daily").json()["entries"].empty()) << "a new day, a new challenge";
    EXPECT_NE(server.get("/v1/daily").json()["seed"], a.seed);
    // A date is accepted only where it can name a challenge: one far in the future is refused, and
    // so is any date given to the all-time board.
    EXPECT_EQ(server.get("/v1/daily?date=2999-01-01").status, 400);
    EXPECT_EQ(server.get("/v1/boards/all?date=" + date).status, 400);
}

TEST_F(RunsTest, BoardsRankBestFirstAroundMeAndByPage) {
    // Four installs, each a run of its own length; the longest run goes furthest.
    const int frames[] = {1500, 4500, 2500, 3500};
    std::vector<std::string> installs;
    std::vector<Ticket> tickets;
    std::vector<std::string> bodies;
    // The lengths are deliberately out of order, so that ranks cannot follow the order of sending:
    // 4500 frames should rank 1, 3500 rank 2, 2500 rank 3 and 1500 rank 4.
    for (const int f : frames) {
        installs.push_back(server.newInstall());
        tickets.push_back(startRun(server, installs.back()));
        bodies.push_back(recordRun(tickets.back().seed, f, server.folder()));
    }
    later();
    std::vector<int> metres;
    for (std::size_t i = 0; i < installs.size(); ++i) {
        const json v = waitForVerdict(server, installs[i], submit(installs[i], tickets[i], bodies[i]));
        ASSERT_EQ(v.value("status", ""), "verified") << v.dump();
        metres.push_back(v["metres"]);
    }
    const json top = server.get("/v1/boards/week?limit=10").json();
    ASSERT_EQ(top["entries"].size(), 4u);
    EXPECT_EQ(top["size"], 4);
    // Starts at 1 because each entry is compared with the one above it. Index 1 must have rank 2,
    // index 3 rank 4.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_GE(top["entries"][i - 1]["metres"], top["entries"][i]["metres"]);
        EXPECT_EQ(top["entries"][i]["rank"], i + 1);
    }
    // The offset counts entries to skip, so an offset of 2 begins at rank 3, the same run as index
    // 2 of the weekly board.
    const json page = server.get("/v1/boards/all?offset=2&limit=2").json();
    ASSERT_EQ(page["entries"].size(), 2u);
    EXPECT_EQ(page["entries"][0]["rank"], 3);
    EXPECT_EQ(page["entries"][0]["metres"], top["entries"][2]["metres"]);
    // The shortest run (the first install) is last; around it, the one above and itself.
    const json around = server.get("/v1/boards/today?view=around&limit=2", installs[0]).json();
    EXPECT_EQ(around["me"]["rank"], 4);
    EXPECT_EQ(around["me"]["metres"], metres[0]);
    ASSERT_EQ(around["entries"].size(), 2u);
    EXPECT_EQ(around["entries"][1]["rank"], 4);
    const json mine = server.get("/v1/boards/all?view=mine", installs[1]).json();
    EXPECT_EQ(mine["entries"][0]["rank"], 1);
}

TEST_F(RunsTest, AdminListsBansDeletesAndRechecks) {
    // The order matters: the first install created gets id 1 in the fresh database, and the last
    // query of this test looks for that id.
    const std::string cheat = server.newInstall(), honest = server.newInstall();
    server.put("/v1/me/name", R"({"name":"Tramposo"})", cheat);
    // A token is good for one run, so the install that sends two runs needs two tickets.
    const Ticket t1 = startRun(server, cheat), t2 = startRun(server, cheat), t3 = startRun(server, honest);
    const std::string run1 = recordRun(t1.seed, 3000, server.folder());
    zintaro::RunRecord edited = parse(recordRun(t2.seed, 3000, server.folder()));
    edited.checks[1].hash ^= 4;
    const std::string run3 = recordRun(t3.seed, 2000, server.folder());
    later();
    // Every verdict is waited for before the server stops, so the commands below find nothing
    // pending: two verified runs and one refused.
    waitForVerdict(server, cheat, submit(cheat, t1, run1));
    waitForVerdict(server, cheat, submit(cheat, t2, zintaro::pack(edited)));
    waitForVerdict(server, honest, submit(honest, t3, run3));
    server.stop();
    // Puts the program and the database around the command's words: ban Tramposo becomes the
    // server program, admin, ban, Tramposo, --database and its location.
    auto admin = [&](std::vector<std::string> words) {
        words.insert(words.begin(), {ZINTARO_SERVER_PROGRAM, "admin"});
        words.insert(words.end(), {"--database", server.database()});
        return runProgram(words);
    };
    const Finished list = admin({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("Tramposo"), std::string::npos) << list.out;
    const Finished rejections = admin({"rejections"});
    EXPECT_NE(rejections.out.find("drifted"), std::string::npos) << rejections.out;
    // No server is running, so the command has to replay the queued run itself. Only the edited
    // run was refused, hence the count of 1.
    EXPECT_NE(admin({"recheck"}).out.find("1 refused runs queued again; 1 runs verified here"), std::string::npos);
    // A second refused row would add a second line to this output.
    EXPECT_EQ(sql("SELECT verdict FROM runs WHERE status = 'rejected'"), "drifted\n") << "still refused, once";
    EXPECT_EQ(admin({"ban", "Tramposo"}).status, 0);
    // The exit status tells the cases apart: 3 for a name no install has, 2 for an unknown command
    // or one without its argument.
    EXPECT_EQ(admin({"ban", "nobody"}).status, 3);
    EXPECT_EQ(admin({"frobnicate"}).status, 2);
    EXPECT_EQ(admin({"ban"}).status, 2);

    // The same offset as before, so the clock does not go back to a time before the runs were
    // sent.
    ASSERT_TRUE(server.start({"--clock-offset", kLater})) << server.error;
    EXPECT_EQ(server.get("/v1/boards/all").json()["entries"].size(), 1u) << "a banned install leaves the board";
    EXPECT_EQ(server.get("/v1/me", cheat).status, 403);
    server.stop();
    EXPECT_EQ(admin({"unban", "Tramposo"}).status, 0);
    ASSERT_TRUE(server.start({"--clock-offset", kLater})) << server.error;
    // A ban hides the runs without removing them: lifting it brings the entry back, from 1 to 2.
    EXPECT_EQ(server.get("/v1/boards/all").json()["entries"].size(), 2u);
    server.stop();
    EXPECT_EQ(admin({"delete", "Tramposo"}).status, 0);
    // Both runs of the deleted install are gone, the verified and the refused one, which leaves
    // the honest install's single run.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM runs"), "1\n");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM bests WHERE install_id = 1"), "0\n");
}

}  // namespace
