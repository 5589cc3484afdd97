// The API of a real server process: each route's main path and its refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;
using nlohmann::json;

// GoogleTest builds a new fixture for each test, so each one starts its own ServerProcess. The
// ASSERT in SetUp is fatal: when the server does not start, the test body is skipped and the
// server's error is printed.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start({"--workers", "0"})) << server.error; }
    ServerProcess server;
};

TEST_F(ApiTest, AnInstallGetsASecretTokenThatOnlyItsHashIsKeptOf) {
    const Reply r = server.post("/v1/installs", "");
    ASSERT_EQ(r.status, 201) << r.body;
    const std::string token = r.json()["token"];
    EXPECT_EQ(token.size(), 64u);
    EXPECT_NE(token, server.newInstall()) << "every install its own token";
    EXPECT_EQ(server.get("/v1/me", token).status, 200);
    // The server is stopped first, so it no longer writes to the files that are read and searched
    // below.
    server.stop();
    // The database holds no token in clear (the server's log neither). PostgreSQL's files are its own.
    std::ifstream db(server.onPostgres() ? "/dev/null" : server.database(), std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read. /dev/null
    // reads as empty, which leaves only the log to search when the server runs on PostgreSQL.
    const std::string bytes((std::istreambuf_iterator<char>(db)), {});
    // In write-ahead mode SQLite keeps recent commits in the -wal file until a checkpoint, so a
    // token could stand there and not yet in the main file.
    std::ifstream wal(server.onPostgres() ? "/dev/null" : server.database() + "-wal", std::ios::binary);
    const std::string walBytes((std::istreambuf_iterator<char>(wal)), {});
    std::ifstream err(server.folder() / "server-err.txt");
    const std::string log((std::istreambuf_iterator<char>(err)), {});
    EXPECT_EQ((bytes + walBytes + log).find(token), std::string::npos);
}

TEST_F(ApiTest, RequestsWithoutAGoodTokenAreRefused) {
    struct Case {
        std::map<std::string, std::string> headers;
        int status;
    };
    // In order: no header at all, a token of the right length that was not issued, another scheme,
    // and the right scheme with nothing after it. All four must get the same 401.
    const Case cases[] = {
        {{}, 401},
        {{{"Authorization", "Bearer " + std::string(64, 'a')}}, 401},
        {{{"Authorization", "Basic abc"}}, 401},
        {{{"Authorization", "Bearer"}}, 401},
    };
    for (const Case& c : cases) {
        const Reply r = request(server.port(), "GET", "/v1/me", "", c.headers);
        EXPECT_EQ(r.status, c.status) << r.body;
        EXPECT_TRUE(r.json().contains("error")) << r.body;
    }
}

TEST_F(ApiTest, DisplayNamesAreCheckedAndUniqueWhateverTheirCase) {
    const std::string ana = server.newInstall(), other = server.newInstall();
    EXPECT_EQ(server.put("/v1/me/name", R"({"name":"Ana Lía"})", ana).status, 200);
    EXPECT_EQ(server.get("/v1/me", ana).json()["name"], "Ana Lía");
    // Only the case of two letters differs from the name just given to the first install. The name
    // is well formed, so the answer is a conflict (409) and not a bad request (400).
    const Reply taken = server.put("/v1/me/name", R"({"name":"ana lía"})", other);
    EXPECT_EQ(taken.status, 409) << taken.body;
    EXPECT_EQ(taken.json().value("reason", ""), "taken");
    // A refused name's reason is a word the game puts in its player's language.
    struct Case {
        const char* body;
        const char* says;
        const char* reason;
    };
    // Each of the first four names breaks one rule: "Al" has two characters, while "a/b/c" has
    // five and so fails for its slashes, not its length. The last four are malformed bodies, not
    // refused names, so they expect no reason.
    const Case refused[] = {
        {R"({"name":"Al"})", "3 to 16", "length"},
        {R"({"name":"zintaro"})", "not allowed", "not_allowed"},
        {R"({"name":"a/b/c"})", "only letters", "characters"},
        {R"({"name":"Bea  Luz"})", "never two together", "spaces"},
        {R"({"name":"Bea","colour":"red"})", "unknown field \"colour\"", ""},
        {R"({"name":12})", "field \"name\" must be a string", ""},
        {R"({})", "missing field \"name\"", ""},
        {"name=Bea", "not JSON", ""},
    };
    for (const Case& c : refused) {
        // Sent by the install that still has no name, since its one attempt so far was refused as
        // taken.
        const Reply r = server.put("/v1/me/name", c.body, other);
        EXPECT_EQ(r.status, 400) << c.body;
        EXPECT_NE(r.json().value("error", "").find(c.says), std::string::npos) << c.body << " -> " << r.body;
        // value() gives the empty string when the field is absent, so an empty expected reason
        // also matches a reply without one.
        EXPECT_EQ(r.json().value("reason", ""), c.reason) << c.body;
    }
    // The install keeps its name across a restart, and may take it again in another case.
    server.stop();
    ASSERT_TRUE(server.start({"--workers", "0"})) << server.error;
    // Ignoring case, this is the name the install already holds. The 200 shows that an install
    // does not collide with itself, and that its old token still works after the restart.
    EXPECT_EQ(server.put("/v1/me/name", R"({"name":"ANA LÍA"})", ana).status, 200);
}

TEST_F(ApiTest, BodiesLargerThanTheirRouteAllowsAreRefusedUnread) {
    const std::string install = server.newInstall();
    // The name is also far too long, which alone would give 400. Getting 413 shows that the size
    // of the body is judged before its content.
    const Reply big = server.put("/v1/me/name", R"({"name":")" + std::string(20000, 'a') + R"("})", install);
    EXPECT_EQ(big.status, 413);
    const Ticket t = startRun(server, install);
    // 4u << 20 is 4194304 bytes, so this body is one byte over 4 MiB. It carries a fresh ticket's
    // token, which leaves the size as the reason for the refusal.
    const Reply huge = server.post("/v1/runs", std::string((4u << 20) + 1, 'x'), install, {{"Run-Token", t.token}});
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(server.get("/health").status, 200) << "the server goes on";
}

TEST(ApiQueue, AnInstallWithTwentyRunsWaitingIsToldToSendLater) {
    // No workers here: every run sent stays queued.
    ServerProcess server;
    // The rate limit also answers 429. It is raised here so that the quick requests of the loop do
    // not meet it and the 429 checked below comes from the full queue.
    ASSERT_TRUE(server.start({"--workers", "0", "--rate-limit", "1000"})) << server.error;
    const std::string install = server.newInstall();
    for (int i = 0; i < 20; ++i) {
        const Ticket t = startRun(server, install);
        // Every body is different because a run already held is answered without taking another
        // place, as the resend of "run 3" below shows. Equal bodies would not fill the queue.
        const Reply r = server.post("/v1/runs", "run " + std::to_string(i), install, {{"Run-Token", t.token}});
        ASSERT_EQ(r.status, 202) << i << r.body;
    }
    const Ticket t = startRun(server, install);
    const Reply refused = server.post("/v1/runs", "one more", install, {{"Run-Token", t.token}});
    EXPECT_EQ(refused.status, 429) << refused.body;
    EXPECT_EQ(refused.header("retry-after"), "10");
    // The same bytes as the fourth run sent, now with a token that belongs to no ticket. The 202
    // shows that a held run is recognised before the token or the full queue can refuse it, so a
    // client may repeat a send whose answer it lost.
    const Reply again = server.post("/v1/runs", "run 3", install, {{"Run-Token", "any"}});
    EXPECT_EQ(again.status, 202) << "a run already held is still answered";
    const std::string other = server.newInstall();
    // The limit is counted per install: the first install's twenty runs still wait, yet another
    // install's run is taken.
    EXPECT_EQ(server.post("/v1/runs", "mine", other, {{"Run-Token", startRun(server, other).token}}).status, 202);
}

TEST_F(ApiTest, AchievementsHoldTheGamesSlotsAndNeverGoDown) {
    const std::string install = server.newInstall();
    const json first = server.get("/v1/me/achievements", install).json()["achievements"];
    ASSERT_EQ(first.size(), 22u);
    EXPECT_EQ(first[0]["threshold"], 20);
    EXPECT_EQ(first[8]["threshold"], 10000);
    EXPECT_EQ(first[17]["threshold"], 100000);
    EXPECT_EQ(first[21]["measure"], "characters");
    EXPECT_EQ(first[21]["threshold"], 10);
    // Slots are numbered from 1 and the array from 0, so slot 20 is read back as element 19. The
    // 60 stored here must survive the 30 sent next.
    EXPECT_EQ(server.post("/v1/me/achievements", R"({"slot":20,"percent":60})", install).status, 200);
    const Reply lower = server.post("/v1/me/achievements", R"({"slot":20,"percent":30})", install);
    EXPECT_EQ(lower.json()["achievements"][19]["percent"], 60.0) << "never lowered";
    struct Case {
        const char* body;
        const char* says;
    };
    // 0 and 23 lie just outside the slots, 101 and -1 just outside the percentages. Slot 1 is in
    // range but cannot be reported by the client, and a number sent as a string is not converted.
    const Case refused[] = {
        {R"({"slot":0,"percent":10})", "from 1 to 22"},    {R"({"slot":23,"percent":10})", "from 1 to 22"},
        {R"({"slot":20,"percent":101})", "from 0 to 100"}, {R"({"slot":20,"percent":-1})", "from 0 to 100"},
        {R"({"slot":1,"percent":100})", "verified runs"},  {R"({"slot":"20","percent":10})", "must be an integer"},
    };
    for (const Case& c : refused) {
        const Reply r = server.post("/v1/me/achievements", c.body, install);
        EXPECT_EQ(r.status, 400) << c.body;
        EXPECT_NE(r.body.find(c.says), std::string::npos) << c.body << " -> " << r.body;
    }
}

TEST_F(ApiTest, EventsAreCountedByDayWithoutAnythingThatNamesTheSender) {
    EXPECT_EQ(server.post("/v1/events", R"({"name":"run_end","properties":{"metres":120,"lang":"es"}})").status, 202);
    EXPECT_EQ(server.post("/v1/events", R"({"name":"run_end","properties":{"metres":120,"lang":"es"}})").status, 202);
    // In order: a name with capitals and a space, a nested value, nine properties, a key with a
    // space, a list in place of an object, and a top-level field that is not known.
    const char* refused[] = {
        R"({"name":"Run End"})",
        R"({"name":"x","properties":{"a":{"nested":1}}})",
        R"({"name":"x","properties":{"a":1,"b":2,"c":3,"d":4,"e":5,"f":6,"g":7,"h":8,"i":9}})",
        R"({"name":"x","properties":{"Bad Key":1}})",
        R"({"name":"x","properties":[1]})",
        R"({"name":"x","user":"someone"})",
    };
    for (const char* body : refused) EXPECT_EQ(server.post("/v1/events", body).status, 400) << body;
    server.stop();
    const std::string dump = server.sql("SELECT * FROM event_totals");
    // The two equal events make one row with a count of 2. Its properties are stored with their
    // keys in alphabetical order, lang before metres, although they were sent the other way round.
    // The pattern starts at a separator, so the column before the name may hold anything.
    EXPECT_NE(dump.find(R"(|run_end|{"lang":"es","metres":120}|2)"), std::string::npos) << dump;
}

TEST_F(ApiTest, BoardQueriesAreCheckedAndAnEmptyBoardReadsEmpty) {
    const std::string install = server.newInstall();
    for (const char* board : {"all", "today", "week", "daily"}) {
        const Reply r = server.get(std::string("/v1/boards/") + board);
        ASSERT_EQ(r.status, 200) << board << r.body;
        EXPECT_TRUE(r.json()["entries"].empty());
    }
    // An unknown board is a missing resource (404), while a bad parameter on a known board is a
    // bad request (400). A parameter the route does not know, such as page, is refused and not
    // ignored.
    EXPECT_EQ(server.get("/v1/boards/month").status, 404);
    EXPECT_EQ(server.get("/v1/boards/all?limit=0").status, 400);
    EXPECT_EQ(server.get("/v1/boards/all?limit=101").status, 400);
    EXPECT_EQ(server.get("/v1/boards/all?offset=-1").status, 400);
    EXPECT_EQ(server.get("/v1/boards/all?view=sideways").status, 400);
    EXPECT_EQ(server.get("/v1/boards/all?page=2").status, 400);
    EXPECT_EQ(server.get("/v1/boards/all?view=around").status, 401) << "around whom?";
    EXPECT_EQ(server.get("/v1/boards/all?view=mine", install).json()["entries"].size(), 0u);
}

TEST_F(ApiTest, HealthMetricsAndUnknownRoutes) {
    EXPECT_EQ(server.get("/health").json()["status"], "ok");
    // Asked for so that the board route has a timing to show in the metrics. Its label is the
    // route's pattern with {board}, not the path requested, so the boards share one series.
    server.get("/v1/boards/all");
    const Reply m = server.get("/metrics");
    EXPECT_EQ(m.status, 200);
    for (const char* name :
         {"zintaro_queue_depth 0", "zintaro_oldest_job_age_seconds", "zintaro_verifications_per_second",
          "zintaro_request_seconds_bucket{route=\"/v1/boards/{board}\"", "zintaro_rejections_total"}) {
        EXPECT_NE(m.body.find(name), std::string::npos) << name;
    }
    // Under /v1 the token is checked before the route: without one an unknown path answers 401,
    // and only with a good one 404.
    EXPECT_EQ(server.get("/v1/nothing").status, 401);
    EXPECT_EQ(server.get("/v1/nothing", server.newInstall()).status, 404);
    EXPECT_EQ(server.get("/index.html").status, 404) << "no site without --site";
    for (const char* page : {"/board", "/"}) {
        const Reply board = server.get(page);
        EXPECT_EQ(board.status, 200) << page;
        EXPECT_EQ(board.header("content-type"), "text/html; charset=utf-8") << page;
        EXPECT_NE(board.body.find("/v1/boards/"), std::string::npos) << page;
        // With connect-src 'self' the browser lets the page's scripts connect to its own origin
        // alone, which is enough for its calls to /v1/boards/.
        EXPECT_NE(board.header("content-security-policy").find("connect-src 'self'"), std::string::npos);
    }
    EXPECT_EQ(request(server.port(), "PATCH", "/v1/installs").status, 405);
}

TEST_F(ApiTest, CorsLetsInTheGamesOriginAlone) {
    // An origin is scheme, host and port together, so it has to be built from the port this server
    // is listening on.
    const std::string own = "http://127.0.0.1:" + std::to_string(server.port());
    // A browser sends this preflight by itself before a cross-origin request with an Authorization
    // header, and without the token. It must therefore be answered without one.
    const Reply pre =
        request(server.port(), "OPTIONS", "/v1/runs", "", {{"Origin", own}, {"Access-Control-Request-Method", "POST"}});
    EXPECT_EQ(pre.status, 204);
    EXPECT_EQ(pre.header("access-control-allow-origin"), own);
    EXPECT_NE(pre.header("access-control-allow-headers").find("Authorization"), std::string::npos);
    const Reply mine = request(server.port(), "GET", "/v1/boards/all", "", {{"Origin", own}});
    EXPECT_EQ(mine.header("access-control-allow-origin"), own);
    EXPECT_EQ(mine.header("access-control-expose-headers"), "Retry-After") << "the page reads the wait after a 429";
    const Reply foreign = request(server.port(), "OPTIONS", "/v1/runs", "", {{"Origin", "https://elsewhere.example"}});
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.header("access-control-allow-origin"), "");
    // A plain GET has no preflight to refuse. Without the allow-origin header the browser keeps
    // the reply from the foreign page, so the header's absence is what counts here.
    const Reply read = request(server.port(), "GET", "/v1/boards/all", "", {{"Origin", "https://elsewhere.example"}});
    EXPECT_EQ(read.header("access-control-allow-origin"), "");
}

TEST_F(ApiTest, ExportHoldsAndDeleteRemovesEverythingOfTheInstall) {
    const std::string install = server.newInstall();
    server.put("/v1/me/name", R"({"name":"Borrable"})", install);
    startRun(server, install);
    server.post("/v1/me/achievements", R"({"slot":19,"percent":100})", install);
    const json data = server.get("/v1/me/export", install).json();
    EXPECT_EQ(data["install"]["name"], "Borrable");
    // The ticket opened by startRun is exported as run_tokens, and its table is run_tickets, which
    // is checked for emptiness below.
    EXPECT_EQ(data["run_tokens"].size(), 1u);
    EXPECT_EQ(data["achievements"].size(), 1u);
    EXPECT_EQ(server.del("/v1/me", install).status, 200);
    EXPECT_EQ(server.get("/v1/me", install).status, 401) << "the token is gone with the install";
    server.stop();
    for (const char* table : {"installs", "run_tickets", "achievements", "runs"}) {
        // The whole table is counted, not one install's rows. Zero is the right answer only
        // because this test makes a single install; a second one would need a WHERE.
        EXPECT_EQ(server.sql(std::string("SELECT COUNT(*) FROM ") + table), "0\n") << table;
    }
}

TEST(ApiRateLimit, TooManyRequestsAreToldWhenToComeBack) {
    ServerProcess server;
    ASSERT_TRUE(server.start({"--workers", "0", "--rate-limit", "1"})) << server.error;
    int limited = 0;
    std::string retryAfter;
    for (int i = 0; i < 6; ++i) {
        const Reply r = server.get("/v1/boards/all");
        if (r.status == 429) {
            ++limited;
            retryAfter = r.header("retry-after");
        }
    }
    // Of six quick requests the burst lets two through, which leaves four refused. Expecting only
    // three allows for one more being admitted if the loop runs into the next second.
    EXPECT_GE(limited, 3) << "a burst of 2 at 1 a second";
    EXPECT_EQ(retryAfter, "1");
    EXPECT_EQ(server.get("/health").status, 200) << "health is never limited";
}

TEST(ServerSite, ServesTheBrowserBuildAndNothingOutsideIt) {
    ServerProcess server;
    const auto site = server.folder() / "site";
    std::filesystem::create_directories(site / "sub");
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before the server starts.
    std::ofstream(site / "index.html") << "<p>game</p>";
    std::ofstream(site / "game.wasm") << "wasm";
    std::ofstream(server.folder() / "secret.txt") << "secret";
    // Two links inside the site lead out of it, one to the file itself and one to the folder
    // above. They are requested below as /out.txt and /up/secret.txt.
    std::filesystem::create_symlink(server.folder() / "secret.txt", site / "out.txt");
    std::filesystem::create_directory_symlink(server.folder(), site / "up");
    ASSERT_TRUE(server.start({"--workers", "0", "--site", site.string()})) << server.error;
    const Reply index = server.get("/");
    EXPECT_EQ(index.body, "<p>game</p>");
    EXPECT_EQ(index.header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(server.get("/game.wasm").header("content-type"), "application/wasm");
    const Reply head = request(server.port(), "HEAD", "/");
    EXPECT_EQ(head.status, 200);
    // "<p>game</p>" is 11 bytes: HEAD announces the length GET would send, with an empty body.
    EXPECT_EQ(head.header("content-length"), "11");
    EXPECT_EQ(head.body, "");
    // The way out is tried plainly, through a folder that exists, percent-encoded and through both
    // links. Each gets the same 404 as /nope, which does not exist.
    for (const char* path : {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/.hidden", "/nope",
                             "/out.txt", "/up/secret.txt"}) {
        const Reply r = server.get(path);
        EXPECT_EQ(r.status, 404) << path;
        // The word is both the file's content and part of several of the paths, so an error page
        // that repeated the requested path would fail here too.
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << path;
    }
}

// The game's page served by the service names the service's origin as its server; the same file served by
// any other server leaves the mark empty.
TEST(ServerSite, ThePageItServesIsMarkedAsItsOwn) {
    ServerProcess server;
    const auto site = server.folder() / "site";
    std::filesystem::create_directories(site / "docs");
    const std::string page = R"(<head><meta name="zintaro-server" content=""></head>)";
    std::ofstream(site / "index.html") << page;
    std::ofstream(site / "docs" / "page.html") << page;
    ASSERT_TRUE(server.start({"--workers", "0", "--site", site.string()})) << server.error;
    for (const char* path : {"/", "/index.html", "/?race=12"}) {
        const Reply r = server.get(path);
        EXPECT_EQ(r.body, R"(<head><meta name="zintaro-server" content="same-origin"></head>)") << path;
        // The mark makes the page 11 characters longer than its file, so the length must be taken
        // after the mark is put in. With the file's own length the browser would cut the page
        // short.
        EXPECT_EQ(r.header("content-length"), std::to_string(r.body.size())) << path;
    }
    // This file has the same empty tag as index.html and still comes back byte for byte, so the
    // marking goes by which page is asked for, not by the tag alone.
    EXPECT_EQ(server.get("/docs/page.html").body, page) << "only the game's page is marked";
}

}  // namespace
