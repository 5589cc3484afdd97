// Every menu by keys and pad alone, headless through the script: each screen's buttons, found in its dump,
// are all reached by Tab and by a pad's d-pad and pressed by Enter and by the pad's A; the back key and B
// go back; and a player goes from the launch to the settings, the credits and a run without a pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/program_launch.h"
#include "app/talking_game.h"

namespace zintaro::testing {
namespace {

using Events = std::vector<nlohmann::json>;

struct Screen {
    const char* name;
    const char* scene;
    // From the scene's load to the screen.
    const char* reach;
};

const Screen kScreens[] = {
    {"home menu", "inicio", "wait 3"},
    {"selection", "inicio", "wait 3\npress botonPersonajes\nwait 3"},
    {"settings", "inicio", "wait 3\npress botonAjustes\nwait 2"},
    {"erase question", "inicio", "wait 3\npress botonReset\nwait 2"},
    {"credits", "creditos", "wait 3"},
    {"tutorial", "Tutorial", "wait 3"},
    {"run's end", "gameplay", "wait 3\ntap 1100 360\nwait 600"},
    // Last: the pause holds the world's time until it is left through its own buttons.
    {"pause", "gameplay", "wait 5\nkey pause\nwait 3"},
};

std::string reachCommands(const Screen& s) {
    return std::string("set tutorial 3\nload ") + s.scene + "\nwait-scene " + s.scene + "\n" + s.reach;
}

// The buttons a player could press on the screen as the dump shows them: on an object active with all its
// parents, interactable and bound to an operation.
std::set<std::string> buttonsShown(const nlohmann::json& dump) {
    std::map<std::string, bool> active;
    for (const nlohmann::json& o : dump["objects"]) active[o["path"].get<std::string>()] = o["active"].get<bool>();
    auto activeInHierarchy = [&](std::string path) {
        for (;;) {
            if (!active[path]) return false;
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos) return true;
            path.resize(slash);
        }
    };
    std::set<std::string> shown;
    for (const nlohmann::json& o : dump["objects"]) {
        if (!o["components"].contains("Button")) continue;
        const nlohmann::json& b = o["components"]["Button"];
        if (b["interactable"].get<bool>() && !b["onClick"].get<std::string>().empty() &&
            activeInHierarchy(o["path"].get<std::string>()))
            shown.insert(o["name"].get<std::string>());
    }
    return shown;
}

std::string lastOf(const std::vector<std::string>& names) { return names.empty() ? std::string() : names.back(); }

class KeyFocusTest : public ProgramLaunchTest {
protected:
    TalkingGame& game() {
        if (!game_ || game_->ended()) {
            game_.reset();
            ring_.clear();
            game_ = std::make_unique<TalkingGame>(std::vector<std::string>{"--headless", "--seed", "1"},
                                                  dir / ("data" + std::to_string(++launches_)));
            game_->send("set tutorial 3\nwait-scene inicio\nwait 2");
        }
        return *game_;
    }
    // The commands' events; the ring's place (empty while hidden) follows them.
    Events send(const std::string& commands) {
        Events events = game().send(commands);
        for (const nlohmann::json& e : events)
            if (e["ev"] == "focus") ring_ = e.contains("object") ? e["object"].get<std::string>() : std::string();
        return events;
    }
    // The screen afresh, and the buttons its dump shows.
    std::set<std::string> open(const Screen& s) {
        const Events events = send(reachCommands(s) + "\ndump");
        EXPECT_FALSE(events.empty()) << s.name;
        return events.empty() ? std::set<std::string>() : buttonsShown(events.back());
    }
    // The screen afresh with the ring shown (by `show` if it was hidden): the button it stands on.
    std::string openWithRing(const Screen& s, const char* show = "key tab") {
        open(s);
        if (ring_.empty()) send(std::string(show) + "\nwait 1");
        return ring_;
    }
    // Where the d-pad takes the ring from its first place: every button it reaches, with the shortest
    // presses to it.
    std::map<std::string, std::string> padWays(const Screen& s) {
        std::map<std::string, std::string> ways;
        game_.reset();
        const std::string start = openWithRing(s, "pad down");
        if (start.empty()) return ways;
        ways[start] = "wait 1";
        std::deque<std::string> next = {start};
        while (!next.empty()) {
            const std::string from = next.front();
            next.pop_front();
            for (const char* d : {"up", "down", "left", "right"}) {
                // A game of its own each time, as the presses below have, so the ways are theirs.
                game_.reset();
                openWithRing(s, "pad down");
                const std::string way = ways[from] + "\npad " + d + "\nwait 1";
                send(way);
                if (ring_.empty() || ways.count(ring_)) continue;
                ways[ring_] = way;
                next.push_back(ring_);
            }
        }
        return ways;
    }
    // Tab until the ring stands on the button.
    bool tabToRing(const std::string& name) {
        for (int i = 0; i < 30 && ring_ != name; ++i) send("key tab\nwait 1");
        return ring_ == name;
    }
    std::unique_ptr<TalkingGame> game_;
    std::string ring_;
    int launches_ = 0;
};

TEST_F(KeyFocusTest, TabReachesEveryButtonOfEveryScreenAndEnterPressesEach) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        game_.reset();
        const std::set<std::string> shown = open(s);
        ASSERT_FALSE(shown.empty());
        // Tab moves the ring round the screen and back to where it started.
        std::vector<std::string> order = {openWithRing(s)};
        ASSERT_FALSE(order.front().empty()) << "no ring";
        for (std::size_t i = 0; i <= shown.size(); ++i) {
            send("key tab\nwait 1");
            if (ring_ == order.front()) break;
            order.push_back(ring_);
        }
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()), shown);
        // Shift+Tab goes back the same way.
        send("key shift-tab\nwait 1");
        EXPECT_EQ(ring_, order.back());

        // Each pressed in a game of its own, so that no press changes what the next one finds.
        for (const std::string& name : order) {
            game_.reset();
            openWithRing(s);
            ASSERT_TRUE(tabToRing(name)) << name;
            const std::vector<std::string> pressed = objectsOf(send("key enter\nwait 2"), "button");
            EXPECT_EQ(pressed, std::vector<std::string>{name}) << "Enter on " << name;
        }
    }
}

TEST_F(KeyFocusTest, TheDPadReachesEveryButtonOfEveryScreenAndAPressesEach) {
    for (const Screen& s : kScreens) {
        // Over the play the d-pad is the lanes': the tutorial's corner buttons are Tab's alone.
        if (std::string(s.name) == "tutorial") continue;
        SCOPED_TRACE(s.name);
        game_.reset();
        const std::set<std::string> shown = open(s);
        const std::map<std::string, std::string> ways = padWays(s);
        std::set<std::string> reached;
        for (const auto& [name, way] : ways) reached.insert(name);
        EXPECT_EQ(reached, shown);
        for (const auto& [name, way] : ways) {
            game_.reset();
            openWithRing(s, "pad down");
            const std::vector<std::string> pressed = objectsOf(send(way + "\npad a\nwait 2"), "button");
            EXPECT_EQ(pressed, std::vector<std::string>{name}) << "A on " << name;
        }
    }
}

TEST_F(KeyFocusTest, TheBackKeyAndBCloseAPanelAndTheRingGoesBackToItsButton) {
    for (const char* back : {"key escape", "pad b"}) {
        SCOPED_TRACE(back);
        open(kScreens[0]);
        // The ring on Settings, pressed: the panel's first switch takes it.
        ASSERT_TRUE(tabToRing("botonAjustes"));
        EXPECT_EQ(lastOf(objectsOf(send("key enter\nwait 2"), "focus")), "switchReducedMotion");
        // Back: the panel closes and the ring stands on Settings again.
        EXPECT_EQ(lastOf(objectsOf(send(std::string(back) + "\nwait 2"), "focus")), "botonAjustes");
        // The selection's back goes back to the home menu rather than out of the game.
        open(kScreens[1]);
        const Events left = send(std::string(back) + "\nwait 3");
        EXPECT_FALSE(game().ended());
        EXPECT_EQ(objectsOf(left, "button"), std::vector<std::string>{"botonVolverSeleccion"});
    }
}

TEST_F(KeyFocusTest, TheEraseQuestionOpensOnCancel) {
    open(kScreens[0]);
    ASSERT_TRUE(tabToRing("botonReset"));
    EXPECT_EQ(lastOf(objectsOf(send("key enter\nwait 2"), "focus")), "eraseCancelButton");
    // A hurried second press cancels: nothing is erased.
    const Events second = send("key enter\nwait 2");
    EXPECT_EQ(objectsOf(second, "button"), std::vector<std::string>{"eraseCancelButton"});
    for (const nlohmann::json& e : second) EXPECT_NE(e["ev"], "settings_erased");
}

TEST_F(KeyFocusTest, ATouchHidesTheRingAndTheNextKeyShowsItOnTheMainButton) {
    openWithRing(kScreens[0]);
    send("key tab\nwait 1");
    // A tap beside every button: the ring hides; the next key only shows it again, on Play.
    const Events after = send("tap 640 60\nwait 2\nkey enter\nwait 2");
    EXPECT_EQ(objectsOf(after, "focus"), std::vector<std::string>{"botonJugar"});
    EXPECT_EQ(ring_, "botonJugar");
    EXPECT_TRUE(objectsOf(after, "button").empty());
}

// The focused button: tab until the ring stands on it.
bool tabTo(TalkingGame& game, const std::string& name) {
    for (int i = 0; i < 30; ++i)
        if (lastOf(objectsOf(game.send("key tab\nwait 1"), "focus")) == name) return true;
    return false;
}

bool loaded(const Events& events, const char* scene) {
    return std::any_of(events.begin(), events.end(),
                       [scene](const nlohmann::json& e) { return e["ev"] == "scene" && e["name"] == scene; });
}

TEST_F(KeyFocusTest, FromTheLaunchToTheSettingsTheCreditsAndARunByKeysAlone) {
    // From the launch scene, as a player starts the game.
    TalkingGame player({"--headless", "--seed", "1"}, dir / "player");
    player.send("set tutorial 3");
    ASSERT_TRUE(loaded(player.send("wait-scene inicio"), "inicio"));

    ASSERT_TRUE(tabTo(player, "botonAjustes"));
    EXPECT_EQ(lastOf(objectsOf(player.send("key enter\nwait 2"), "focus")), "switchReducedMotion");
    ASSERT_TRUE(tabTo(player, "botonVolverAjustes"));
    EXPECT_EQ(lastOf(objectsOf(player.send("key space\nwait 2"), "focus")), "botonAjustes");

    ASSERT_TRUE(tabTo(player, "botonCreditos"));
    ASSERT_TRUE(loaded(player.send("key enter\nwait 3"), "creditos"));
    ASSERT_TRUE(loaded(player.send("key escape\nwait 3"), "inicio"));

    // Play opens the selection with its Run! focused; Run! flies into the run.
    ASSERT_TRUE(tabTo(player, "botonJugar"));
    EXPECT_EQ(lastOf(objectsOf(player.send("key enter\nwait 2"), "focus")), "botonConfirmar");
    ASSERT_TRUE(loaded(player.send("key enter\nwait 200"), "gameplay"));
    EXPECT_FALSE(player.ended());
}

TEST_F(KeyFocusTest, FromTheLaunchToTheCreditsAndARunByPadAlone) {
    TalkingGame player({"--headless", "--seed", "1"}, dir / "player");
    player.send("set tutorial 3");
    ASSERT_TRUE(loaded(player.send("wait-scene inicio"), "inicio"));
    // The first press shows the ring on Play; Credits is down and to the right of it.
    EXPECT_EQ(lastOf(objectsOf(player.send("pad down\nwait 1"), "focus")), "botonJugar");
    EXPECT_EQ(lastOf(objectsOf(player.send("pad down\nwait 1\npad right\nwait 1"), "focus")), "botonCreditos");
    ASSERT_TRUE(loaded(player.send("pad a\nwait 3"), "creditos"));
    // Back home, the ring stands on Play again.
    const Events home = player.send("pad b\nwait 3");
    ASSERT_TRUE(loaded(home, "inicio"));
    EXPECT_EQ(lastOf(objectsOf(home, "focus")), "botonJugar");
    EXPECT_EQ(lastOf(objectsOf(player.send("pad a\nwait 2"), "focus")), "botonConfirmar");
    ASSERT_TRUE(loaded(player.send("pad a\nwait 200"), "gameplay"));
}

}  // namespace
}  // namespace zintaro::testing
