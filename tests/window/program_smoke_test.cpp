// The real game program in a window on a private X display: a few frames of the run, then its screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "picture_checks.h"
#include "support/ci.h"
#include "test_display.h"

namespace {

namespace fs = std::filesystem;

// The game program is built next to this test program.
fs::path gameProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path() / "zintaro";
}

TEST(ProgramInAWindow, GameplayScreenshotShowsThePitchAndTheScore) {
    const fs::path program = gameProgram();
    if (program.empty() || !fs::exists(program)) GTEST_SKIP() << "the game program is not built";
    window_test::TestDisplay display;
    if (!display.started()) {
        if (test_support::inCi()) FAIL() << display.reason() << " (in CI the set-up installs what this needs)";
        GTEST_SKIP() << display.reason();
    }

    const fs::path dir =
        fs::temp_directory_path() / ("zintaro-window-program-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const fs::path shot = dir / "gameplay.png", err = dir / "err.txt";
    // Its own cache folder: the programs it builds are kept there, not among the player's.
    const std::string command = "XDG_CACHE_HOME=" + (dir / "cache").string() + " " + program.string() +
                                " --scene gameplay --frames 30 --seed 1 --screenshot " + shot.string() +
                                " --data-dir " + (dir / "data").string() + " >/dev/null 2>" + err.string() +
                                " </dev/null";
    const int raw = std::system(command.c_str());
    std::stringstream log;
    log << std::ifstream(err).rdbuf();
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << log.str();
    EXPECT_EQ(log.str().find("renderer:"), std::string::npos) << log.str();

    engine::png::Picture picture;
    ASSERT_TRUE(engine::png::read(shot, picture));
    fs::remove_all(dir);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    const window_test::Region lowerHalf{0, 360, 1280, 720};
    EXPECT_GT(window_test::count(picture, lowerHalf, window_test::isGrass), 1280 * 360 / 2)
        << "the pitch fills the lower half";
    // The running distance sits at the top of the screen in white.
    const window_test::Region top{0, 0, 1280, 180};
    EXPECT_GT(window_test::count(picture, top, window_test::isWhite), 400) << "the score label";
}

}  // namespace
