// The game's icon: both shapes at small and large sizes, and the program that writes it as PNG.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "icon/icon_painter.h"
#include "platform/storage/png.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;
using zintaro::icon::Shape;

namespace {

// Paints the icon in memory and probes single pixels of the RGBA buffer, then runs the icon
// program as a child process and compares its PNG with the same painter's output. The probe points
// scale with the size, so one set of checks serves every size in the list. The program tests each
// work in a temporary folder and judge a run by its exit status and the file it leaves.
struct Pixel {
    int r, g, b, a;
};

// Rows follow one another with four bytes a pixel: at size 16, x 3 and y 2 start at byte (2 * 16 +
// 3) * 4 = 140. The caller keeps x and y within 0 to size - 1.
Pixel at(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    const std::uint8_t* p =
        rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(IconPainter, BothShapesAtEverySizeHaveTheirEdgesAndTheBall) {
    for (int size : {zintaro::icon::kSmallestSize, 16, 22, 48, 256}) {
        for (Shape shape : {Shape::Round, Shape::Maskable}) {
            SCOPED_TRACE("size " + std::to_string(size) + (shape == Shape::Round ? " round" : " maskable"));
            const std::vector<std::uint8_t> rgba = zintaro::icon::paint(size, shape);
            ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size * size * 4));
            // Any mask may cut a maskable icon, so it has no hole anywhere; a round one shows
            // the desktop through its corners.
            int transparent = 0;
            for (std::size_t i = 3; i < rgba.size(); i += 4) transparent += rgba[i] == 0 ? 1 : 0;
            if (shape == Shape::Maskable)
                EXPECT_EQ(transparent, 0);
            else
                EXPECT_GT(transparent, 0);
            for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
                EXPECT_EQ(at(rgba, size, x, y).a, shape == Shape::Maskable ? 255 : 0) << x << "," << y;
            // The pitch is opaque green left of the ball...
            const Pixel edge = at(rgba, size, size * 3 / 10, size / 2 + size / 6);
            // At size 48 this probe is x 14, y 32, and the one for the ball below is x 24, y 21.
            EXPECT_EQ(edge.a, 255);
            EXPECT_GT(edge.g, edge.r + 40);
            // ...and the ball above the centre is dark and light, not green.
            const Pixel ball = at(rgba, size, size / 2, size / 2 - size / 20 - 1);
            EXPECT_EQ(ball.a, 255);
            // Red and green close together mean a grey of any brightness, so the dark and the
            // light parts of the ball both pass.
            EXPECT_LT(std::abs(ball.g - ball.r), 30) << ball.r << " " << ball.g << " " << ball.b;
        }
    }
}

TEST(IconPainter, RefusesSizesOutOfRange) {
    for (int size : {-1, 0, zintaro::icon::kSmallestSize - 1, zintaro::icon::kLargestSize + 1})
        EXPECT_TRUE(zintaro::icon::paint(size, Shape::Round).empty()) << size;
}

class IconProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::temporaryFolder("zintaro-icon");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }
    // std::system returns a wait status, from which the exit code must be taken. A program ended
    // by a signal gives -1, which matches none of the expected codes.
    int run(const std::string& args) {
        const std::string cmd = std::string(ZINTARO_ICON_PROGRAM) + " " + args + " >/dev/null 2>&1";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path dir;
};

TEST_F(IconProgram, WritesThePaintedIconAsPng) {
    const fs::path out = dir / "icon.png";
    ASSERT_EQ(run("--size 64 --maskable --out " + out.string()), 0);
    engine::png::Picture picture;
    ASSERT_TRUE(engine::png::read(out, picture));
    EXPECT_EQ(picture.width, 64);
    EXPECT_EQ(picture.height, 64);
    EXPECT_EQ(picture.rgba, zintaro::icon::paint(64, Shape::Maskable));
}

TEST_F(IconProgram, BadCommandLinesExitWithTwoAndWriteNothing) {
    const fs::path out = dir / "icon.png";
    const std::string to = " --out " + out.string();
    const std::vector<std::string> bad = {"--size 4" + to, "--size 12x" + to, to, "--size 32",
                                          "--size 32 --round" + to};
    for (const std::string& args : bad) {
        EXPECT_EQ(run(args), 2) << args;
        EXPECT_FALSE(fs::exists(out)) << args;
    }
    // The command line is well formed here, but the parent folder does not exist: a failed write
    // exits with 1, apart from the 2 of a bad command line.
    EXPECT_EQ(run("--size 32 --out " + (dir / "no/such/folder/icon.png").string()), 1);
}

}  // namespace
