// The game program end to end: exit codes, trace, dumps, and stored settings across launches.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_launch.h"

namespace fs = std::filesystem;

namespace {

using Result = zintaro::testing::ProgramResult;

// Every test gets its own scratch folder from the base fixture, and run() keeps the program's data
// in one subfolder of it. Launches within a test therefore share stored settings, while tests
// never see each other's. A test that needs a fresh start has to remove that subfolder itself.
class ProgramTest : public zintaro::testing::ProgramLaunchTest {
protected:
    // The input path is redirected to standard input, and the program string may begin with an env
    // prefix because the whole command goes through a shell. Both default to the plain case: no
    // input and the built program.
    Result run(const std::string& args, const std::string& input = "/dev/null",
               const std::string& program = ZINTARO_PROGRAM) {
        return launch(args, dir / "data", input, program);
    }
    // Reads a trace as one JSON value per line. A line that is not JSON, even an empty one, makes
    // parse throw, and gtest reports that as a failure of the test. An empty trace gives an empty
    // list, so callers that take front() or back() rely on the run having written something.
    static std::vector<nlohmann::json> events(const std::string& trace) {
        std::vector<nlohmann::json> list;
        std::istringstream in(trace);
        for (std::string line; std::getline(in, line);) list.push_back(nlohmann::json::parse(line));
        return list;
    }
};

TEST_F(ProgramTest, ScriptDrivesTheProbeSceneAndTheTraceShowsIt) {
    // The tap is followed by one more frame before the counter is called and the button pressed,
    // and the dump comes last so that it shows the effect of all three.
    const fs::path script = write("s.txt",
                                  "set record 12\n"
                                  "wait 6\n"
                                  "tap 10 10\n"
                                  "wait 1\n"
                                  "call Counter ProbeCounter remember 42\n"
                                  "press Button\n"
                                  "dump\n");
    Result r = run("--headless --scene probe --script " + script.string() + " --trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    auto ev = events(r.out);
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(ev[0]["ev"], "setting");
    EXPECT_EQ(ev[0]["int"], 12);
    EXPECT_EQ(ev[1]["ev"], "scene");
    EXPECT_EQ(ev[1]["name"], "probe");
    // The script ends with its dump, so the last event is the one to look into. The reference
    // points into ev, which has to outlive it.
    const nlohmann::json& dump = ev.back();
    ASSERT_EQ(dump["ev"], "dump");
    // The two waits add up: 6 + 1 frames. The commands between them and after them take no frame
    // of their own.
    EXPECT_EQ(dump["frame"], 7);
    // Steps are counted apart from frames: seven frames last about 0.117 s, and five whole steps
    // have run in that time.
    EXPECT_EQ(dump["step"], 5);  // 7 frames of 1/60 s
    EXPECT_EQ(dump["settings"]["record"], 12);
    // Objects are looked up by position here, so a change in the probe scene's object order breaks
    // these checks even when the counters are right.
    const nlohmann::json& counter = dump["objects"][0];
    EXPECT_EQ(counter["name"], "Counter");
    EXPECT_EQ(counter["components"]["ProbeCounter"]["taps"], 1);
    EXPECT_EQ(counter["components"]["ProbeCounter"]["last"], 42);
    EXPECT_EQ(counter["components"]["ProbeCounter"]["presses"], 1);
    EXPECT_EQ(dump["objects"][2]["path"], "Canvas/Button");
}

TEST_F(ProgramTest, TheLanguageComesFromItsCodeOrTheLanguageList) {
    const fs::path script = write("s.txt", "wait 3\ndump\n");
    // Launches the home scene with the given options and environment and returns the text of the
    // first object named "record" in the trace. Events without an "objects" list count as having
    // an empty one. If nothing is found, the returned placeholder makes the comparison fail with a
    // readable message.
    auto record = [&](const std::string& args, const std::string& program) {
        Result r =
            run("--headless --scene inicio --script " + script.string() + " --trace - " + args, "/dev/null", program);
        EXPECT_EQ(r.status, 0) << r.err;
        for (const nlohmann::json& e : events(r.out))
            for (const nlohmann::json& o : e.value("objects", nlohmann::json::array()))
                if (o["name"] == "record") return o["components"]["Label"]["text"].get<std::string>();
        return std::string("(no record line)");
    };
    EXPECT_EQ(record("--lang de", ZINTARO_PROGRAM), "Rekord: 0 m");
    EXPECT_EQ(record("--lang=pt-BR", ZINTARO_PROGRAM), "Recorde: 0 m");
    // Italian and Spanish both begin with "Record: 0", and only the trailing " m" tells them
    // apart. Getting it here shows that the LANGUAGE list was followed and not the Spanish locale
    // in LC_ALL.
    EXPECT_EQ(record("", std::string("env LANGUAGE=it:en LC_ALL=es_ES.UTF-8 ") + ZINTARO_PROGRAM), "Record: 0 m");
    // LANGUAGE is removed, not just left alone, because a value inherited from the tester's own
    // shell would otherwise decide the language.
    EXPECT_EQ(record("", std::string("env -u LANGUAGE LC_ALL=es_ES.UTF-8 ") + ZINTARO_PROGRAM), "Record: 0");
    // The language chosen in the settings wins over the system's, and --lang over both.
    const fs::path choose = write("choose.txt", "set-text language German\n");
    // This launch stores the choice in the data folder that the later calls share. It has to come
    // after the checks of the system's language, which the stored choice would override.
    ASSERT_EQ(run("--headless --scene inicio --script " + choose.string()).status, 0);
    EXPECT_EQ(record("", std::string("env LANGUAGE=it ") + ZINTARO_PROGRAM), "Rekord: 0 m");
    EXPECT_EQ(record("--lang es", ZINTARO_PROGRAM), "Record: 0");
}

TEST_F(ProgramTest, SameSeedAndScriptGiveTheSameTrace) {
    const fs::path script = write("s.txt", "wait 30\ntap 5 5\nwait 30\ndump\n");
    Result a = run("--headless --seed 3 --scene probe --script " + script.string() + " --trace -");
    // The first run may leave stored settings behind, and these would be part of the second run's
    // starting state. Removing them leaves the seed and the script as the only inputs, so the two
    // traces can be compared byte for byte.
    fs::remove_all(dir / "data");
    Result b = run("--headless --seed 3 --scene probe --script " + script.string() + " --trace -");
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST_F(ProgramTest, BadInputExitsTwoNamingTheLineOrOption) {
    const fs::path bad = write("bad.txt", "wait 1\n\njump 3\n");
    Result r = run("--headless --scene probe --script " + bad.string());
    EXPECT_EQ(r.status, 2);
    // Comparing the whole of standard error also proves that nothing else was printed, such as a
    // second message or a warning.
    EXPECT_EQ(r.err, "zintaro: script line 3: unknown command \"jump\"\n");

    // Here each line is well formed and the fault shows only when the call looks for its object.
    // The exit status is the same as for an unknown command, and the line number is still given.
    const fs::path missing = write("missing.txt", "wait 1\ncall Nobody ProbeCounter press\n");
    r = run("--headless --scene probe --script " + missing.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zintaro: script line 2: no active object named \"Nobody\"\n");

    r = run("--headless --scene probe --frames nine");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--frames"), std::string::npos);

    r = run("--headless --scene nowhere --frames 1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("nowhere"), std::string::npos);
    // An unknown scene's message has to offer the scenes that exist. The space put before each
    // name makes it match only at the start of a word, and the capital in "Tutorial" matters.
    for (const char* scene : {"logo", "inicio", "gameplay", "Tutorial", "probe"})
        EXPECT_NE(r.err.find(std::string(" ") + scene), std::string::npos) << "lists " << scene << ": " << r.err;
}

// Without a display the windowed game stops at once with one line pointing to --headless, rather than
// running in a window nobody sees; SDL's offscreen driver is taken only when asked for.
TEST_F(ProgramTest, WithoutADisplayTheWindowedGameSaysToUseHeadless) {
    // The display variables are removed so that the test behaves the same on a desktop as on a
    // machine without a screen.
    Result r = run("--frames 30", "/dev/null", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " ZINTARO_PROGRAM);
    EXPECT_EQ(r.status, 1) << r.err;
    ASSERT_FALSE(r.err.empty());
    // The first line break is also the last character, which holds only for exactly one finished
    // line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.err.rfind("zintaro: no display", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;

    // Only the absence of the complaint is checked, not the exit status. The cache folder is moved
    // into the scratch folder so that the launch leaves the user's own cache alone.
    r = run("--frames 2", "/dev/null",
            "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen XDG_CACHE_HOME=" + (dir / "cache").string() +
                " " ZINTARO_PROGRAM);
    EXPECT_EQ(r.err.find("no display"), std::string::npos) << "asked for, the hidden window is no fault: " << r.err;
}

// The window comes back as the last launch left it: its size, and whether it filled the screen.
TEST_F(ProgramTest, TheWindowsSizeAndFullScreenAreKeptForTheNextLaunch) {
    // A window's SDL and GL driver keep memory to the end, which the sanitizer build would call our leak.
    const std::string window =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "
        "XDG_CACHE_HOME=" +
        (dir / "cache").string() + " " ZINTARO_PROGRAM;
    // Launches the windowed game for three frames and returns width, height and full screen from
    // the trace's integer settings. A later event for the same key replaces an earlier one, so the
    // last value counts. A key that never appears reads as 0.
    auto kept = [&](const std::string& args) {
        Result r = run("--frames 3 --trace - " + args, "/dev/null", window);
        EXPECT_EQ(r.status, 0) << r.err;
        std::map<std::string, int> stored;
        for (const nlohmann::json& e : events(r.out))
            if (e["ev"] == "setting" && e.contains("int")) stored[e["key"].get<std::string>()] = e["int"].get<int>();
        return std::vector<int>{stored["windowWidth"], stored["windowHeight"], stored["fullscreen"]};
    };
    // The order of these five launches matters, since each one starts from what the one before it
    // stored.
    EXPECT_EQ(kept("--screen 900x500"), (std::vector<int>{900, 500, 0}));
    EXPECT_EQ(kept(""), (std::vector<int>{900, 500, 0})) << "the size of the last launch";
    EXPECT_EQ(kept("--fullscreen"), (std::vector<int>{900, 500, 1})) << "the size it leaves full screen for";
    EXPECT_EQ(kept(""), (std::vector<int>{900, 500, 1})) << "full screen again";
    // A new size replaces the stored one but leaves full screen on: the two settings are kept
    // independently.
    EXPECT_EQ(kept("--screen 640x480"), (std::vector<int>{640, 480, 1}));
}

TEST_F(ProgramTest, WaitSceneThatNeverComesExitsThree) {
    const fs::path script = write("s.txt", "wait-scene gameplay-that-is-not-loaded\n");
    // The script is well formed and the scene simply never arrives, so the program has to give up
    // by itself, with a status different from the 2 of a bad script.
    Result r = run("--headless --dt 0.02 --scene probe --script " + script.string());
    EXPECT_EQ(r.status, 3);
}

TEST_F(ProgramTest, WaitSceneSeesALoadAndItsFirstFrame) {
    // The probe's escape key reloads it: the wait ends after the reloaded scene has run a frame.
    const fs::path script = write("s.txt", "wait 2\nkey escape\nwait-scene probe\ndump\n");
    Result r = run("--headless --scene probe --script " + script.string() + " --trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    auto ev = events(r.out);
    const nlohmann::json& dump = ev.back();
    // Two frames come from the wait and two more pass until the reloaded scene has run. The
    // program's frame count goes on across the load, while the probe's own counter starts again
    // and stands at 1.
    EXPECT_EQ(dump["frame"], 4);
    EXPECT_EQ(dump["objects"][0]["components"]["ProbeCounter"]["frames"], 1);
}

TEST_F(ProgramTest, SettingsLastAcrossLaunchesAndSurviveAGarbageFile) {
    // The counter stores its frame count after three frames, which is the 3 expected from the next
    // launch.
    const fs::path store = write("store.txt", "wait 3\ncall Counter ProbeCounter store\n");
    ASSERT_EQ(run("--headless --scene probe --script " + store.string()).status, 0);
    // Before the first wait the scene is not built yet, but the stored settings are there.
    const fs::path show = write("show.txt", "dump\n");
    Result r = run("--headless --scene probe --script " + show.string() + " --trace -");
    ASSERT_EQ(r.status, 0);
    // The dump is the very first event because no frame has run and no scene event has been
    // written yet.
    EXPECT_EQ(events(r.out).front()["ev"], "dump");
    EXPECT_EQ(events(r.out).front()["settings"]["probe.frames"], 3);

    // Overwrite the store with garbage: an error line naming it, the game goes on, the garbage is kept.
    const fs::path db = dir / "data" / "settings.db";
    // Makes sure that the file about to be overwritten is the real store, since writing to a wrong
    // path would create a new file and prove nothing.
    ASSERT_TRUE(fs::exists(db));
    std::ofstream(db, std::ios::trunc) << std::string(4096, 'x');
    r = run("--headless --scene probe --script " + show.string() + " --trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("error:"), std::string::npos);
    EXPECT_NE(r.err.find("settings.db"), std::string::npos);
    bool garbageKept = false;
    // The name given to the set-aside file is left open. Any other file in the data folder with
    // exactly the same 4096 bytes will do.
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        if (entry.path().filename() != "settings.db" && slurp(entry.path()) == std::string(4096, 'x'))
            garbageKept = true;
    EXPECT_TRUE(garbageKept);
}

TEST_F(ProgramTest, ScriptFromStandardInputRunsAsItArrivesAndStopsAtABadLine) {
    const fs::path input = write("in.txt", "wait 2\ndump\nwait 1\nfly away\ndump\n");
    Result r = run("--headless --scene probe --script - --trace -", input.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zintaro: script line 4: unknown command \"fly\"\n");
    // The lines before the bad one have run: one dump, after two frames; the one after it has not.
    int dumps = 0;
    // Dumps are counted as well as checked, because a loop that met none would otherwise pass
    // without testing anything.
    for (const auto& e : events(r.out))
        if (e["ev"] == "dump") {
            ++dumps;
            EXPECT_EQ(e["frame"], 2);
        }
    EXPECT_EQ(dumps, 1);
}

TEST_F(ProgramTest, AScriptThatIsAFolderOrAnEndlessLineIsABadScript) {
    fs::create_directories(dir / "folder");
    Result r = run("--headless --scene probe --script " + (dir / "folder").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is not a file"), std::string::npos) << r.err;

    // One line that never ends, from a file and from standard input: an error, not all the memory.
    for (const std::string& args : {std::string("--script /dev/zero"), std::string("--script -")}) {
        r = run("--headless --scene probe " + args, "/dev/zero");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("script line 1: the line is longer than"), std::string::npos) << args << ": " << r.err;
    }
    // Long lines below the bound are fine.
    const fs::path longText = write("long.txt", "set-text note " + std::string(60000, 'n') + "\nwait 1\n");
    EXPECT_EQ(run("--headless --scene probe --script " + longText.string()).status, 0);
}

// A copy of the program far from any assets, as a build folder elsewhere or a broken install would be.
TEST_F(ProgramTest, WithoutItsAssetsTheProgramStopsAtOnceSayingWhereItLooked) {
    // The three folders stand for the copy's own place, a shared data folder that holds only an
    // empty translations folder, and a completely bare assets folder. None of them has usable
    // assets, so the mere presence of a subfolder must not be enough.
    const fs::path lone = dir / "lone/bin", data = dir / "share", bare = dir / "bare";
    fs::create_directories(lone);
    fs::create_directories(data / "zintaro/XMLTranslations");
    fs::create_directories(bare);
    fs::copy_file(ZINTARO_PROGRAM, lone / "zintaro");
    const std::string copy = (lone / "zintaro").string();
    struct Case {
        std::string environment;
        std::vector<fs::path> named;  // folders the line names
    };
    // With no folder given, the message must name the one beside the program, the share folder one
    // level up and the one under XDG_DATA_DIRS. With ZINTARO_ASSETS set, the test asks only for
    // that folder.
    const std::vector<Case> cases = {
        {"env -u ZINTARO_ASSETS XDG_DATA_DIRS=" + data.string(),
         {lone / "assets", dir / "lone/share/zintaro", data / "zintaro"}},
        {"env ZINTARO_ASSETS=" + bare.string(), {bare}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        Result r = run("--headless --frames 5 --trace -", "/dev/null", c.environment + " " + copy);
        EXPECT_EQ(r.status, 4) << "a status of its own, not a bad command line's";
        EXPECT_TRUE(r.out.empty()) << "no frame ran: " << r.out;
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_EQ(r.err.rfind("zintaro: no game assets", 0), 0u) << r.err;
        for (const fs::path& folder : c.named) EXPECT_NE(r.err.find(folder.string()), std::string::npos) << folder;
    }
    // Given its assets, the same copy runs.
    Result r = run("--headless --frames 2", "/dev/null",
                   "env ZINTARO_ASSETS=" + fs::path(ZINTARO_ASSETS_SOURCE).string() + " " + copy);
    // Success here shows that the refusals above came from the missing assets and not from the
    // program having been copied elsewhere.
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ProgramTest, HelpAndVersion) {
    // launch() still adds a data folder to the command line, so help and version have to work with
    // other options present.
    Result r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    r = run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("zintaro ", 0), 0u);
}

}  // namespace
