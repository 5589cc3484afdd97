// The game's online screens against a real server: nothing is sent before the first launch's note is
// read; the board after a ranked run shows the player's own row and rank and races the entry above;
// the name is asked once, refusals told in the player's language; today's challenge plays the day's
// seed with the day's best as its ghost, and its run lands on the day's board.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "game_process.h"
#include "replay/run_record.h"
#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;
using nlohmann::json;

// Runs recorded ahead are sent to a server whose clock is this far on, past every run's length (and,
// for a day's challenge, within the same day but near midnight).
const std::string kLater = "100000";
// An offset of 100000 seconds is more than the 86400 of a day, so with daily runs it would move
// the server on to another day's challenge. This one only has to outlast the short daily runs
// recorded here.
const std::string kLaterToday = "120";

json status(const json& d) { return componentOf(d, "OnlineService", "OnlineStatus"); }
json board(const json& d) { return componentOf(d, "OnlineBoard", "OnlineBoard"); }
json entry(const json& d) { return componentOf(d, "NameEntry", "NameEntry"); }
// A field of a component that may be missing from the dump (its scene not loaded yet).
int field(const json& c, const char* name) { return c.is_object() ? c.value(name, 0) : 0; }
// A missing component reads as an empty string, so a wait for a non-empty word goes on until the
// component appears. A field that is present with another type makes json's value() throw.
std::string word(const json& c, const char* name) { return c.is_object() ? c.value(name, std::string()) : ""; }
// The object test comes first because value() throws when called on json that is not an object.
bool flag(const json& c, const char* name) { return c.is_object() && c.value(name, false); }
std::string text(const json& d, const char* object) { return word(componentOf(d, object, "Label"), "text"); }
json ghost(const json& d) { return componentOf(d, "Fantasma", "GhostRun"); }

// GoogleTest builds a new fixture for each test, so each one has its own server process, and a
// data folder for the game inside that server's folder. Launches within one test share that data
// folder unless the test removes it.
class OnlineScreens : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can take a started
    // server for granted.
    void SetUp() override { ASSERT_TRUE(server.start({"--workers", "2"})) << server.error; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(server.port()); }
    // The common options go first and the test's own follow. The address is worked out at each
    // call, so it follows the server's current port.
    std::vector<std::string> options(std::vector<std::string> more = {}) const {
        std::vector<std::string> o = {"--data-dir", data.string(), "--server", address()};
        o.insert(o.end(), more.begin(), more.end());
        return o;
    }
    // Other players' runs of these lengths (in frames), named, on the boards before the game plays;
    // daily runs when asked. The server is started again with its clock past their lengths.
    std::vector<int> others(const std::vector<std::pair<std::string, int>>& runs, bool daily = false) {
        // These three lists run in parallel: index i is the same player in each, and the sending
        // loop below relies on it.
        std::vector<std::string> installs;
        std::vector<Ticket> tickets;
        std::vector<std::string> bodies;
        for (const auto& [name, frames] : runs) {
            installs.push_back(server.newInstall());
            EXPECT_EQ(server.put("/v1/me/name", json{{"name", name}}.dump(), installs.back()).status, 200);
            tickets.push_back(startRun(server, installs.back(), daily));
            // The run has to be recorded from its own ticket's seed, since the token sent with it
            // later belongs to that ticket.
            bodies.push_back(recordRun(tickets.back().seed, frames, server.folder()));
        }
        // Read before the stop and asked for again at the start, so the server comes back at the
        // same address.
        const unsigned short port = server.port();
        server.stop();
        EXPECT_TRUE(server.start(
            {"--workers", "2", "--port", std::to_string(port), "--clock-offset", daily ? kLaterToday : kLater}));
        std::vector<int> metres;
        // Each verdict is waited for before the next run is sent. The metres therefore come back
        // in the order of the runs given: others({A, B})[1] is B's distance as the server verified
        // it, or 0 if the verdict holds none.
        for (std::size_t i = 0; i < installs.size(); ++i) {
            const Reply r = server.post("/v1/runs", bodies[i], installs[i], {{"Run-Token", tickets[i].token}});
            EXPECT_EQ(r.status, 202) << r.body;
            const json v = waitForVerdict(server, installs[i], r.json().value("id", std::int64_t{0}));
            EXPECT_EQ(v.value("status", ""), "verified") << v.dump();
            metres.push_back(v.value("metres", 0));
        }
        return metres;
    }

    ServerProcess server;
    // Built from server.folder(), so it must stay declared after the server: members are
    // initialised in the order of declaration.
    std::filesystem::path data = server.folder() / "game";
};

// Makes a condition for dumpUntil that holds once a numeric field of the online status reaches
// atLeast. Only the pointer to the name is kept, so pass a string literal or something else that
// outlives the wait.
auto holding(const char* name, int atLeast) {
    return [name, atLeast](const json& d) { return field(status(d), name) >= atLeast; };
}

TEST_F(OnlineScreens, NothingIsSentBeforeTheFirstLaunchsNoteIsReadAndItShowsOnce) {
    struct Case {
        const char* button;
        bool online;
    };
    // The order matters: the online case runs first, on an empty database, and leaves one install
    // behind. The second case therefore starts from a count of one and checks that it does not
    // grow.
    for (const Case c : {Case{"noticeContinueButton", true}, Case{"noticeOffButton", false}}) {
        SCOPED_TRACE(c.button);
        // Without its data folder the game starts as on a first launch, so the note is due again
        // in the second case.
        std::filesystem::remove_all(data);
        const std::string before = server.sql("SELECT COUNT(*) FROM installs");
        GameProcess game;
        ASSERT_TRUE(game.start(options({"--scene", "inicio"})));
        // The condition never holds, so the game gets the full two seconds in which it could
        // wrongly send something before the counts are read.
        const json shown = game.dumpUntil([](const json&) { return false; }, 2.0);
        EXPECT_TRUE(flag(componentOf(shown, "OnlineNotice", "OnlineNotice"), "open"));
        EXPECT_EQ(server.sql("SELECT COUNT(*) FROM installs"), before) << "nothing before the note is read";
        // Checked only in the online case, because the totals may already hold that case's events
        // by the time the second one runs.
        if (c.online) { EXPECT_EQ(server.sql("SELECT COUNT(*) FROM event_totals"), "0\n"); }
        game.send("press " + std::string(c.button) + "\n");
        // Online, this ends as soon as a run token arrives. Switched off, no token should come, so
        // the wait is meant to run out, and is kept to two seconds.
        const json after = game.dumpUntil(holding("runTokens", 1), c.online ? 20 : 2.0);
        EXPECT_FALSE(flag(componentOf(after, "OnlineNotice", "OnlineNotice"), "open"));
        EXPECT_EQ(field(status(after), "runTokens") >= 1, c.online);
        EXPECT_EQ(after["settings"].value("onlineOff", 0), c.online ? 0 : 1);
        EXPECT_EQ(game.quit(), 0);
        EXPECT_EQ(server.sql("SELECT COUNT(*) FROM installs"), c.online ? "1\n" : before);

        // The next launch does not show it again.
        GameProcess again;
        ASSERT_TRUE(again.start(options({"--scene", "inicio"})));
        // Any dump will do here, so the first one is taken.
        const json next = again.dumpUntil([](const json&) { return true; }, 5);
        EXPECT_FALSE(flag(componentOf(next, "OnlineNotice", "OnlineNotice"), "open"));
        EXPECT_EQ(again.quit(), 0);
    }
}

TEST_F(OnlineScreens, TheBoardAfterARankedRunMarksTheOwnRowAndRacesTheEntryAbove) {
    const std::vector<int> metres = others({{"Ana Lía", 3000}, {"Bruno", 2200}});
    // field() gives 0 for a missing component, so a distance of 0 would let the later comparison
    // with metresRaced pass with no ghost at all.
    ASSERT_GT(metres[1], 0);
    GameProcess game;
    ASSERT_TRUE(game.start(options({"--scene", "inicio"})));
    // Marks the note as read from the start, since no run token is fetched until then.
    game.send("set onlineNotice 1\nset tutorial 3\n");
    // A ranked run needs a token from the server, so one must be in hand before the gameplay scene
    // is loaded.
    ASSERT_GE(field(status(game.dumpUntil(holding("runTokens", 1), 20)), "runTokens"), 1);
    // One tap starts the run and the defenders end it, well short of the others' autopilot runs.
    game.send("load gameplay\nwait 5\ntap 100 300\nwait 1500\n");
    // Waits for the server's verdict and not just for the sending, as the rank in the line below
    // it depends on the run being verified.
    const json ranked = game.dumpUntil([](const json& d) { return word(status(d), "lastRun") == "verified"; }, 40);
    ASSERT_EQ(word(status(ranked), "lastRun"), "verified") << status(ranked).dump();
    EXPECT_EQ(text(ranked, "lineaEnLinea"), "#3 today");

    // The first board asks for the name.
    game.send("press ranking\nwait 2\n");
    const json asked = game.dumpUntil([](const json& d) { return flag(entry(d), "open"); }, 5);
    ASSERT_TRUE(flag(entry(asked), "open"));
    game.send("type \"Corredora\"\nkey enter\n");
    const json shown = game.dumpUntil([](const json& d) { return word(board(d), "state") == "shown"; }, 10);
    ASSERT_EQ(word(board(shown), "state"), "shown") << board(shown).dump();
    EXPECT_EQ(word(entry(shown), "outcome"), "accepted");
    EXPECT_EQ(word(status(shown), "name"), "Corredora");
    EXPECT_EQ(word(board(shown), "board"), "today");
    // Ranks count from 1 and rows from 0, so third place is row 2 and its labels end in 2. The
    // entry to race is the one in row 1, Bruno's.
    EXPECT_EQ(board(shown)["ownRank"], 3);
    EXPECT_EQ(board(shown)["ownRow"], 2);
    EXPECT_EQ(text(shown, "boardName2"), "Corredora");
    EXPECT_EQ(text(shown, "boardRank2"), "#3");
    EXPECT_EQ(text(shown, "boardName0"), "Ana Lía");
    EXPECT_EQ(text(shown, "boardYourRank"), "You are #3 of 3");
    EXPECT_EQ(word(board(shown), "aboveName"), "Bruno");

    // Racing the entry above: its run's file fetched, and its ghost in the next run.
    game.send("press boardRaceButton\n");
    const json racing = game.dumpUntil([](const json& d) { return word(ghost(d), "racedName") == "Bruno"; }, 10);
    EXPECT_EQ(word(ghost(racing), "racedName"), "Bruno") << ghost(racing).dump();
    // Bruno was second in the list given to others(), so his verified distance is metres[1].
    EXPECT_EQ(field(ghost(racing), "metresRaced"), metres[1]);
    EXPECT_EQ(game.quit(), 0);
    // The same run also stands on the all-time board, under the name given after it was ranked.
    EXPECT_EQ(server.get("/v1/boards/all").json()["entries"][2]["name"], "Corredora");
}

TEST_F(OnlineScreens, ANameRefusedIsToldInThePlayersLanguageAndTheNextOneIsTaken) {
    // Puts the name "Ana Lía" in use, which the first case below needs in order to be refused as
    // taken.
    others({{"Ana Lía", 600}});
    GameProcess game;
    ASSERT_TRUE(game.start(options({"--scene", "inicio", "--lang", "Spanish"})));
    game.send("set onlineNotice 1\n");
    ASSERT_TRUE(flag(status(game.dumpUntil(holding("runTokens", 1), 20)), "signedIn"));
    game.send("press botonClasificacion\nwait 2\n");
    ASSERT_TRUE(flag(entry(game.dumpUntil([](const json& d) { return flag(entry(d), "open"); }, 5)), "open"));
    struct Case {
        const char* name;
        const char* outcome;
        const char* message;
    };
    // Neighbouring cases have different outcomes on purpose: the wait looks only at the outcome,
    // so a repeated one would be met at once by the answer to the previous name. "ana lía" differs
    // from the name in use only in its capitals and is still taken. The accepted name must come
    // last, because it closes the field.
    const Case cases[] = {
        {"ana lía", "taken", "Ese nombre ya está cogido: prueba otro"},
        {"Al", "length", "Un nombre tiene de 3 a 16 caracteres"},
        {"Al<b>", "characters", "Usa letras, cifras, espacios sueltos y - _ ."},
        {"Admin", "not_allowed", "Ese nombre no está permitido"},
        {"Álvaro", "accepted", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.send("type \"" + std::string(c.name) + "\"\nkey enter\n");
        const std::string want = c.outcome;
        const json d = game.dumpUntil([&](const json& x) { return word(entry(x), "outcome") == want; }, 10);
        EXPECT_EQ(word(entry(d), "outcome"), want);
        if (want != "accepted") {
            EXPECT_EQ(text(d, "nameMessage"), c.message);
            EXPECT_TRUE(flag(entry(d), "open")) << "the field stays for another try";
        } else {
            EXPECT_FALSE(flag(entry(d), "open"));
            EXPECT_TRUE(flag(board(d), "open"));
        }
    }
    EXPECT_EQ(game.quit(), 0);
    EXPECT_EQ(server.sql("SELECT name FROM installs WHERE name = 'Álvaro'"), "Álvaro\n");
}

TEST_F(OnlineScreens, TodaysChallengePlaysTheDaysSeedRacesTheDaysBestAndLandsOnTheDailyBoard) {
    const std::vector<int> best = others({{"Ana Lía", 900}}, true);
    const json daily = server.get("/v1/daily").json();
    // The game needs a best to race, so the other player's run must already be on the day's board.
    ASSERT_EQ(daily["board"].size(), 1u) << daily.dump();
    GameProcess game;
    ASSERT_TRUE(game.start(options({"--daily", "--autopilot"})));
    game.send("set onlineNotice 1\nset tutorial 3\n");
    // The ghost appears only after the best run has been fetched, hence a wait and not a single
    // dump.
    const json racing = game.dumpUntil([](const json& d) { return word(ghost(d), "racedName") == "Ana Lía"; }, 20);
    EXPECT_EQ(racing.value("scene", ""), "gameplay");
    EXPECT_EQ(field(ghost(racing), "metresRaced"), best[0]);
    // Escape cuts the autopilot's run short, and the run so ended is still sent and verified.
    game.send("wait 400\nkey escape\nwait 2\n");
    const json sent = game.dumpUntil([](const json& d) { return word(status(d), "lastRun") == "verified"; }, 40);
    ASSERT_EQ(word(status(sent), "lastRun"), "verified") << status(sent).dump();
    EXPECT_EQ(game.quit(), 0);

    // The run was played from the day's seed, and the day's board holds it beside the best.
    std::optional<zintaro::RunRecord> played;
    // Files that do not unpack as a run of this version are passed over. If several do, the last
    // one visited is kept, and directory order is unspecified.
    for (const auto& f : std::filesystem::directory_iterator(data / "runs")) {
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (auto run = zintaro::unpack(bytes.str(), ZINTARO_VERSION).run) played = run;
    }
    // Must be a fatal check, as the next line dereferences the optional.
    ASSERT_TRUE(played);
    EXPECT_EQ(played->seed, daily["seed"].get<std::uint32_t>());
    EXPECT_EQ(server.get("/v1/boards/daily").json()["entries"].size(), 2u);
}

TEST_F(OnlineScreens, TheCommandLineRacesOrWatchesABoardEntrysRunByItsId) {
    const std::vector<int> metres = others({{"Ana Lía", 900}});
    const json top = server.get("/v1/boards/all").json();
    ASSERT_EQ(top["entries"].size(), 1u);
    // The options take the board entry's run id as text. It is read as 64 bits so that a large id
    // is not cut.
    const std::string run = std::to_string(top["entries"][0]["run"].get<std::int64_t>());
    struct Case {
        const char* option;
        // A std::function, because the two conditions are lambdas of different types and one of
        // them captures the distances.
        std::function<bool(const json&)> there;
    };
    const Case cases[] = {
        {"--race", [&](const json& d) { return field(ghost(d), "metresRaced") == metres[0]; }},
        {"--watch", [](const json& d) { return componentOf(d, "VerRepeticion", "WatchRun").is_object(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        GameProcess game;
        ASSERT_TRUE(game.start(options({c.option, run})));
        game.send("set onlineNotice 1\nset tutorial 3\n");
        const json d = game.dumpUntil(c.there, 20);
        // Asked again of the dump returned, since the wait may also have ended by running out of
        // time.
        EXPECT_TRUE(c.there(d));
        EXPECT_EQ(d.value("scene", ""), "gameplay");
        EXPECT_EQ(game.quit(), 0);
    }
}

TEST_F(OnlineScreens, WithoutTheServerTodaysChallengeSaysWhyAndTheGamePlaysOn) {
    struct Case {
        bool server;       // configured
        bool switchedOff;  // Online off in the settings
        bool away;         // configured, but not running
        const char* message;
    };
    // The case with the server away must stay last: it stops the server, and nothing in the loop
    // starts it again.
    const Case cases[] = {
        {false, false, false, "Today's challenge needs the game's server"},
        {true, true, false, "Online is switched off in the settings"},
        {true, false, true, "Today's challenge needs the game's server, which cannot be reached now"},
    };
    // Kept from before the loop, so that the last case can still point the game at the address
    // where the server used to be.
    const unsigned short port = server.port();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (c.away) server.stop();
        GameProcess game;
        // The list is built by hand because options() always adds --server, which the first case
        // must do without.
        std::vector<std::string> o = {"--scene", "inicio", "--data-dir", data.string()};
        if (c.server) o.insert(o.end(), {"--server", "http://127.0.0.1:" + std::to_string(port)});
        ASSERT_TRUE(game.start(o));
        // The settings are written before the button is pressed, with a wait between, so that the
        // press finds them in force.
        game.send(std::string("set onlineNotice 1\nset onlineOff ") + (c.switchedOff ? "1" : "0") +
                  "\nwait 30\npress botonDiario\n");
        const std::string want = c.message;
        const json d = game.dumpUntil([&](const json& x) { return text(x, "dailyMessage") == want; }, 10);
        EXPECT_EQ(text(d, "dailyMessage"), want);
        EXPECT_EQ(d.value("scene", ""), "inicio") << "the home screen stays";
        EXPECT_EQ(game.quit(), 0);
    }
}

}  // namespace
