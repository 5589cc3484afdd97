// The headless game against a real server: an install registers, an autopilot run is sent when it ends
// and its verified rank can be read in a dump; a run that ends while the server is away is kept through
// a kill of the game, sent at the next launch and ranked once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "game_process.h"
#include "server_harness.h"

namespace {

using namespace zintaro::server::testing;
using nlohmann::json;

json status(const json& dump) { return componentOf(dump, "OnlineService", "OnlineStatus"); }

bool holds(const json& dump, const char* field, int atLeast) {
    const json s = status(dump);
    return s.is_object() && s.value(field, 0) >= atLeast;
}

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class OnlineGame : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start({"--workers", "2"})) << server.error; }
    std::vector<std::string> options(bool autopilot = true) const {
        std::vector<std::string> o = {"--scene",     "inicio",   "--data-dir",
                                      data.string(), "--server", "http://127.0.0.1:" + std::to_string(server.port())};
        if (autopilot) o.push_back("--autopilot");
        return o;
    }
    // Launches the game with the first launch's note read, so that it may send from the start.
    bool launch(GameProcess& game, bool autopilot = true) const {
        if (!game.start(options(autopilot))) return false;
        game.send("set onlineNotice 1\n");
        return true;
    }
    // Launches the game, waits for its run tokens, then plays a run of `frames` frames and leaves it.
    void playARun(GameProcess& game, int frames) {
        ASSERT_TRUE(launch(game));
        ASSERT_TRUE(holds(game.dumpUntil([](const json& d) { return holds(d, "runTokens", 1); }, 20), "runTokens", 1))
            << "the game got no run token";
        game.send("load gameplay\nwait " + std::to_string(frames) + "\nkey escape\nwait 2\n");
    }
    // The install's token, as the game keeps it.
    std::string token() const { return json::parse(slurp(data / "online_install.json"))["token"]; }

    ServerProcess server;
    std::filesystem::path data = server.folder() / "game";
};

bool verified(const json& d) { return status(d).is_object() && status(d).value("lastRun", "") == "verified"; }

TEST_F(OnlineGame, ARunIsSentWhenItEndsAndItsVerifiedRankIsShown) {
    GameProcess game;
    ASSERT_TRUE(launch(game, false));
    // Past the tutorial's redirect of short runs; one tap starts the run, the defenders end it.
    game.send("set tutorial 3\n");
    ASSERT_TRUE(holds(game.dumpUntil([](const json& d) { return holds(d, "runTokens", 1); }, 20), "runTokens", 1));
    game.send("load gameplay\nwait 5\ntap 100 300\nwait 1500\n");
    auto line = [](const json& d) { return componentOf(d, "lineaEnLinea", "Label").value("text", ""); };
    const json over = game.dumpUntil([](const json&) { return true; }, 5);
    EXPECT_EQ(over.value("scene", ""), "gameplay");
    EXPECT_EQ(line(over), "Checking your run…") << status(over).dump();
    const json dump = game.dumpUntil(verified, 40);
    ASSERT_TRUE(verified(dump)) << status(dump).dump();
    EXPECT_EQ(status(dump)["rankToday"], 1);
    EXPECT_EQ(status(dump)["rankAll"], 1);
    EXPECT_EQ(status(dump)["queuedRuns"], 0);
    EXPECT_EQ(line(dump), "#1 today");
    EXPECT_EQ(game.quit(), 0);

    const json board = server.get("/v1/boards/today").json();
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_EQ(board["entries"][0]["metres"], status(dump)["lastMetres"]);
    // The secret is kept owner-only and never shows in the trace.
    struct stat info {};
    ASSERT_EQ(stat((data / "online_install.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(game.trace().find(token()), std::string::npos);
    EXPECT_EQ(slurp(data / "kit_calls.jsonl").find(token()), std::string::npos);
}

TEST_F(OnlineGame, ARunEndedWhileTheServerIsAwayOutlivesAKillIsSentAtTheNextLaunchAndIsRankedOnce) {
    unsigned short port = 0;
    {
        GameProcess game;
        playARun(game, 420);
        ASSERT_TRUE(
            holds(game.dumpUntil([](const json& d) { return holds(d, "queuedRuns", 1); }, 10), "queuedRuns", 1));
        port = server.port();
        server.stop();
        game.send("wait 30\n");
        ASSERT_FALSE(game.dumpUntil([](const json&) { return true; }, 5).is_null())
            << "a server away never holds the game up";
        // Killed: nothing of the game's own ending runs, and the queued run is still kept.
        game.kill();
    }
    // The same address: the install's token belongs to the server that gave it.
    ASSERT_TRUE(server.start({"--workers", "2", "--port", std::to_string(port)})) << server.error;
    const std::string install = token();
    EXPECT_EQ(server.get("/v1/me/runs", install).json()["runs"].size(), 0u) << "nothing reached the server yet";
    {
        GameProcess game;
        ASSERT_TRUE(launch(game));
        const json dump = game.dumpUntil(verified, 40);
        ASSERT_TRUE(verified(dump)) << status(dump).dump();
        EXPECT_EQ(status(dump)["queuedRuns"], 0);
        EXPECT_EQ(game.quit(), 0);
    }
    {
        // A third launch sends nothing again.
        GameProcess game;
        ASSERT_TRUE(launch(game));
        game.dumpUntil([](const json& d) { return holds(d, "runTokens", 3); }, 10);
        EXPECT_EQ(game.quit(), 0);
    }
    EXPECT_EQ(server.get("/v1/me/runs", install).json()["runs"].size(), 1u);
    EXPECT_EQ(server.get("/v1/boards/all").json()["entries"].size(), 1u);
}

TEST_F(OnlineGame, SwitchedOffInTheSettingsTheGameSendsNothingAtAll) {
    GameProcess game;
    ASSERT_TRUE(launch(game, false));
    game.send("set onlineOff 1\nset tutorial 3\nwait 60\nload gameplay\nwait 5\ntap 100 300\nwait 1500\n");
    // A couple of seconds of the game-over screen, time enough for the requests it would make.
    const json dump = game.dumpUntil([](const json&) { return false; }, 2.5);
    EXPECT_FALSE(status(dump)["signedIn"].get<bool>());
    EXPECT_EQ(status(dump)["queuedRuns"], 0);
    EXPECT_EQ(componentOf(dump, "lineaEnLinea", "Label").value("text", ""), "") << "nothing to say of the run";
    EXPECT_EQ(game.quit(), 0);
    auto count = [&](const char* table) { return server.sql(std::string("SELECT COUNT(*) FROM ") + table); };
    EXPECT_EQ(count("installs"), "0\n");
    EXPECT_EQ(count("runs"), "0\n");
    EXPECT_EQ(count("event_totals"), "0\n");
    EXPECT_FALSE(std::filesystem::exists(data / "online_install.json"));
}

TEST_F(OnlineGame, ARunLeftByQuittingIsQueuedAsTheGameEnds) {
    GameProcess game;
    ASSERT_TRUE(launch(game, false));
    game.send("set tutorial 3\n");
    ASSERT_TRUE(holds(game.dumpUntil([](const json& d) { return holds(d, "runTokens", 1); }, 20), "runTokens", 1));
    server.stop();
    game.send("load gameplay\nwait 5\ntap 100 300\nwait 20\ndump\n");
    const json running = game.dumpUntil([](const json&) { return true; }, 5);
    ASSERT_TRUE(componentOf(running, "ControladorJuegoo", "ControladorJuego").value("unaVez", false))
        << "the run is still under way";
    EXPECT_EQ(game.quit(), 0);
    const json queue = json::parse(slurp(data / "online_queue.json"), nullptr, false);
    ASSERT_TRUE(queue.is_object());
    EXPECT_EQ(queue["runs"].size(), 1u) << "the run under way when the game quit";
}

TEST_F(OnlineGame, DeletingTheOnlineDataTakesASecondPressThenTheServiceForgetsTheInstall) {
    GameProcess game;
    ASSERT_TRUE(launch(game, false));
    ASSERT_TRUE(holds(game.dumpUntil([](const json& d) { return holds(d, "runTokens", 1); }, 20), "runTokens", 1));
    const std::string install = token();
    ASSERT_EQ(server.get("/v1/me", install).status, 200);
    game.send("press botonAjustes\nwait 2\npress botonBorrarEnLinea\nwait 30\n");
    const json asked = game.dumpUntil([](const json&) { return true; }, 5);
    EXPECT_TRUE(componentOf(asked, "settingsMenu", "SettingsPanel").value("confirmingDeletion", false));
    EXPECT_EQ(server.get("/v1/me", install).status, 200) << "one press deletes nothing";

    game.send("press botonBorrarEnLinea\n");
    const auto file = data / "online_install.json";
    const json done = game.dumpUntil([&](const json&) { return !std::filesystem::exists(file); }, 10);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(data / "online_queue.json"));
    EXPECT_EQ(server.get("/v1/me", install).status, 401) << "the service holds nothing for the install";
    EXPECT_EQ(done["settings"].value("onlineOff", 0), 1) << "and nothing more is sent";
    EXPECT_FALSE(status(done)["signedIn"].get<bool>());
    EXPECT_EQ(game.quit(), 0);
    EXPECT_EQ(server.sql("SELECT COUNT(*) FROM installs"), "0\n");
}

}  // namespace
