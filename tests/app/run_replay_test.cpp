// Recorded runs end to end: every run is written to runs/, replays with every check equal, and a moved
// tap or a bad file is stopped with a message that says where or why.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "app/program_launch.h"
#include "replay/run_record.h"

namespace fs = std::filesystem;

namespace {

using Result = zintaro::testing::ProgramResult;

// Plays scripted runs headless, takes the file each one leaves in runs/, and gives it back to the
// program through --replay, either as it is, rewritten as shared text, altered or broken.
// recordOne makes the file and read turns it into a RunRecord that a test can inspect or change
// before packing it again. Recording and replaying use separate data folders, which lets a test
// see whether a replay records anything itself. A replay ends with 0 when the checks agree, 1 when
// it drifts and 2 when the file is refused.
class RunReplayTest : public zintaro::testing::ProgramLaunchTest {
protected:
    Result run(const std::string& args, const fs::path& data) { return launch(args, data); }
    // Plays the script in a fresh data directory and returns the one run it recorded.
    fs::path recordOne(const std::string& name, const std::string& options, const std::string& script) {
        // The folder is named after the run, so a name serves once per test: a second recording
        // under it would leave two files and fail the count below.
        const fs::path data = dir / ("data-" + name);
        const fs::path scriptFile = write(name + ".txt", script);
        const Result r = run("--headless " + options + " --script " + scriptFile.string(), data);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<fs::path> files;
        // The iterator throws if there is no runs folder, so a launch that recorded nothing fails
        // the test here.
        for (const auto& e : fs::directory_iterator(data / "runs")) files.push_back(e.path());
        EXPECT_EQ(files.size(), 1u) << name;
        // ASSERT macros cannot be used in a function that returns a value. The empty path passes
        // the failure on, and callers assert on it before going further.
        return files.empty() ? fs::path() : files.front();
    }
    Result run_(const std::string& args) { return run(args, dir / "data-replay"); }
    zintaro::RunRecord read(const fs::path& file) {
        zintaro::ParsedRun parsed = zintaro::unpack(slurp(file), ZINTARO_VERSION);
        EXPECT_TRUE(parsed.run) << parsed.error;
        // After a failed read the caller goes on with a default record, so the reason is in the
        // failure reported just above, not in those that follow.
        return parsed.run ? *parsed.run : zintaro::RunRecord();
    }
};

// A player who taps a few times and falls; the autopilot for 80 seconds, through four pace levels.
constexpr const char* kFallingPlayer =
    "set tutorial 3\n"
    "wait 5\n"
    "tap 1100 360\n"
    "wait 40\n"
    "tap 200 360\n"
    "wait 33\n"
    "tap 200 360\n"
    "wait 3000\n";
// Through the launch and the home scene first: the run scene opens at some moment of the clock.
constexpr const char* kAfterTheHomeScene =
    "set tutorial 3\n"
    "wait-scene inicio\n"
    "wait 37\n"
    "load gameplay\n"
    "wait-scene gameplay\n"
    "wait 2500\n";
// Two-thumb play: the taps given together come down as two fingers in one frame, and both count;
// without it only the first finger of the frame does.
constexpr const char* kTwoFingerTaps =
    "set tutorial 3\n"
    "wait 5\n"
    "tap 1100 360\n"
    "wait 40\n"
    "tap 200 360\n"
    "tap 1100 360\n"
    "wait 30\n"
    "tap 200 360\n"
    "tap 200 360\n"
    "wait 3000\n";
// At the default 1/60 s a frame, 4800 frames make the 80 seconds. The settings stand before the
// first wait, so they are in place when the run scene is built.
constexpr const char* kAutopilot =
    "set tutorial 3\n"
    "set record 40\n"
    "wait 4800\n";

TEST_F(RunReplayTest, RecordedRunsReplayWithEveryCheckEqual) {
    struct Case {
        const char* name;
        const char* options;
        const char* script;
        bool fell;
    };
    const std::string twoThumbs = std::string("set twoThumbs 1\n") + kTwoFingerTaps;
    const Case cases[] = {
        {"falling-player", "--scene gameplay --seed 3", kFallingPlayer, true},
        {"autopilot", "--scene gameplay --seed 11 --autopilot", kAutopilot, false},
        {"after-the-home-scene", "--scene logo --seed 13 --autopilot", kAfterTheHomeScene, false},
        {"two-thumbs", "--scene gameplay --seed 3", twoThumbs.c_str(), true},
        {"one-thumb", "--scene gameplay --seed 3", kTwoFingerTaps, true},
    };
    for (const Case& c : cases) {
        const fs::path file = recordOne(c.name, c.options, c.script);
        ASSERT_FALSE(file.empty());
        EXPECT_LT(fs::file_size(file), 8u * 1024u) << c.name << ": a recorded run is a few KB at most";
        const zintaro::RunRecord recorded = read(file);
        EXPECT_EQ(recorded.fell, c.fell) << c.name;
        EXPECT_FALSE(recorded.inputs.empty()) << c.name;
        EXPECT_GE(recorded.checks.size(), static_cast<std::size_t>(recorded.endStep / 50)) << c.name;
        if (std::string(c.name) == "two-thumbs") {
            ASSERT_EQ(recorded.inputs.size(), 5u) << "every finger's tap is recorded";
            EXPECT_EQ(recorded.inputs[1].frame, recorded.inputs[2].frame);
            EXPECT_EQ(recorded.inputs[1].side, -1);
            EXPECT_EQ(recorded.inputs[2].side, 1) << "in the order the fingers came down";
        }
        if (std::string(c.name) == "one-thumb") {
            ASSERT_EQ(recorded.inputs.size(), 3u) << "one tap a frame: the first finger's";
            EXPECT_EQ(recorded.inputs[1].side, -1);
        }

        const Result r = run("--headless --replay " + file.string(), dir / "data-replay");
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
        EXPECT_NE(r.out.find("check hashes matched"), std::string::npos) << c.name << ": " << r.out;
        EXPECT_FALSE(fs::exists(dir / "data-replay" / "runs")) << c.name << ": a replay is not recorded again";

        // A friend's shared text, saved to a file, is watched the same way.
        const fs::path shared = write(std::string(c.name) + "-shared.txt", zintaro::toShareText(recorded) + "\n");
        const Result fromText = run("--headless --replay " + shared.string(), dir / "data-replay");
        EXPECT_EQ(fromText.status, 0) << c.name << ": " << fromText.err;

        if (std::string(c.name) == "autopilot") {
            // Kept in the build folder, so that the test script can replay it with the other build.
            const fs::path kept = fs::path(ZINTARO_PROGRAM).parent_path() / "replay" / "autopilot.zrun";
            fs::create_directories(kept.parent_path());
            fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
        }
    }
}

TEST_F(RunReplayTest, AMovedTapStopsTheReplayAtTheStepWhereItDrifts) {
    const fs::path file = recordOne("moved", "--scene gameplay --seed 5 --autopilot", kAutopilot);
    ASSERT_FALSE(file.empty());
    zintaro::RunRecord run = read(file);
    ASSERT_GT(run.inputs.size(), 4u);
    // An input from the middle has recorded play on both sides of it. This is a reference into the
    // record, so the change below goes into what is packed.
    zintaro::RunInput& moved = run.inputs[run.inputs.size() / 2];
    moved.frame += 1;  // one frame late, at the step it was recorded at
    const fs::path drifted = write("drifted.zrun", zintaro::pack(run));

    const Result r = run_("--headless --replay " + drifted.string());
    EXPECT_EQ(r.status, 1) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, std::regex("drifted at step ([0-9]+)"))) << r.err;
    const long long step = std::stoll(m[1]);
    // The replay has the same inputs as the recording up to this step, so a drift reported earlier
    // would point at the wrong place.
    EXPECT_GE(step, moved.step) << r.err;
    // A difference shows only when a check is compared, so the reported step can lie after the
    // moved input. Two check intervals are allowed for it.
    EXPECT_LE(step, moved.step + 2 * zintaro::RunRecord::kCheckInterval) << r.err;
}

TEST_F(RunReplayTest, BrokenFilesAndOtherVersionsAreRefusedWithTheReason) {
    const fs::path good = recordOne("good", "--scene gameplay --seed 2", kFallingPlayer);
    ASSERT_FALSE(good.empty());
    const std::string packed = slurp(good);
    std::string text = zintaro::toText(read(good));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"garbage", "\x78\x9c this is not a run", "damaged"},
        {"cut short", packed.substr(0, packed.size() / 2), "damaged"},
        {"text cut short", text.substr(0, text.find("end ")), "cut short"},
        {"another layout", replaced("zintaro-run 2", "zintaro-run 3"), "layout 3"},
        {"another version", replaced("game " ZINTARO_VERSION, "game 0.0.1-old"), "recorded by zintaro 0.0.1-old"},
        {"a bad value", replaced("seed ", "seed x"), "line 4"},
        {"some other text", "hello\n", "not a recorded run"},
    };
    for (const Case& c : cases) {
        const fs::path file = write("bad.zrun", c.bytes);
        const Result r = run_("--headless --replay " + file.string());
        EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("cannot replay"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    }
    const Result missing = run_("--headless --replay " + (dir / "no-such-run.zrun").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

// A file given to --replay is a stranger's: anything but a regular file of a run's size is refused at
// once, before it is read, with the file named.
TEST_F(RunReplayTest, PipesDevicesFoldersAndHugeFilesAreRefusedAtOnce) {
    const fs::path fifo = dir / "pipe.zrun", link = dir / "zero.zrun", folder = dir / "folder.zrun",
                   huge = dir / "huge.zrun";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", link);
    fs::create_directory(folder);
    std::ofstream(huge) << "zintaro-run 1\n";
    fs::resize_file(huge, zintaro::RunLimits::kMostFileBytes + 1);  // sparse: nothing to write
    const std::pair<fs::path, const char*> cases[] = {
        {"/dev/zero", "a device"}, {fifo, "a pipe"}, {link, "a device"}, {folder, "a folder"}, {huge, "larger"}};
    for (const auto& [file, reason] : cases) {
        const Result r = run_("--headless --replay " + file.string());
        EXPECT_EQ(r.status, 2) << file << ": " << r.err;
        EXPECT_NE(r.err.find("cannot replay \"" + file.string() + "\""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(reason), std::string::npos) << file << ": " << r.err;
    }
}

TEST_F(RunReplayTest, TheHomeScreensShowRunIsNeverStoredHoweverItEnds) {
    const struct {
        const char* how;
        const char* ending;
    } cases[] = {
        {"a tap on the run", "tap 640 300\nwait-scene inicio\nwait 5\n"},
        {"a press on the menu over it", "press botonCreditos\nwait-scene creditos\nwait 5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const fs::path data = dir / ("data-show-" + std::to_string(&c - cases));
        const std::string script =
            std::string("set tutorial 3\nwait-scene inicio\nwait-scene gameplay\nwait 300\n") + c.ending;
        const Result r = run("--headless --script " + write("show.txt", script).string(), data);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(fs::exists(data / "runs")) << "the show was stored as a run of the player's";
    }
}

}  // namespace
