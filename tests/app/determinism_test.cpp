// Determinism: the same seed and script give the same state after every fixed step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A run through the launch, two runs with taps to both sides (obstacles in random lanes), the
// tutorial and back home: most of the game's moving parts.
constexpr const char* kScript =
    "set tutorial 3\n"
    "wait-scene inicio\n"
    "load gameplay\n"
    "wait-scene gameplay\n"
    "tap 100 300\n"
    "wait 90\n"
    "tap 1180 300\n"
    "wait 90\n"
    "tap 100 300\n"
    "wait 900\n"
    "load gameplay\n"
    "wait-scene gameplay\n"
    "tap 1180 300\n"
    "wait 600\n"
    "load Tutorial\n"
    "wait-scene Tutorial\n"
    "wait 700\n"
    "load inicio\n"
    "wait 120\n";

class DeterminismTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zintaro-determinism-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        std::ofstream(dir / "script.txt") << kScript;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The state hashes of one launch on a fresh data directory.
    std::string hashes(int seed, const std::string& name) {
        const fs::path data = dir / ("data-" + name), out = dir / (name + ".txt");
        const std::string cmd = std::string(ZINTARO_PROGRAM) + " --headless --seed " + std::to_string(seed) +
                                " --script " + (dir / "script.txt").string() + " --data-dir " + data.string() +
                                " --state-hashes " + out.string() + " 2>/dev/null";
        const int raw = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(DeterminismTest, SameSeedAndScriptGiveTheSameStateAfterEveryFixedStep) {
    const std::string first = hashes(7, "first");
    const std::string second = hashes(7, "second");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    // One line per fixed step, numbered from 1, and a state that does change as the game goes on.
    std::istringstream lines(first);
    std::set<std::string> distinct;
    long long expected = 1, step = 0;
    std::string hash;
    while (lines >> step >> hash) {
        ASSERT_EQ(step, expected++);
        distinct.insert(hash);
    }
    EXPECT_GT(expected, 2000);
    EXPECT_GT(distinct.size(), 1000u);

    // Another seed puts the obstacles elsewhere: the hash sees it.
    EXPECT_NE(hashes(8, "other-seed"), first);

    // Kept in the build folder, so that the test script can compare the builds with each other.
    const fs::path kept = fs::path(ZINTARO_PROGRAM).parent_path() / "determinism" / "state_hashes.txt";
    fs::create_directories(kept.parent_path());
    std::ofstream(kept, std::ios::trunc) << first;
}

}  // namespace
