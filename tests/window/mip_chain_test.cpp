// The CPU-made texture levels: sizes down to 1 x 1, box means, odd and thin sides, bad input.
#include "platform/window/mip_chain.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

presentation::Texture picture(int width, int height, std::uint8_t (*value)(int x, int y, int channel)) {
    presentation::Texture t;
    t.width = width;
    t.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) t.rgba.push_back(value(x, y, c));
    return t;
}

std::uint8_t at(const mip_chain::Level& l, int x, int y, int c) {
    return l.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(l.width) + static_cast<std::size_t>(x)) * 4 +
                  static_cast<std::size_t>(c)];
}

TEST(MipChain, LevelSizesHalveEachSideDownToOnePixel) {
    struct Case {
        int width, height;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 1, {{1, 1}}},
    };
    for (const Case& c : cases) {
        const auto levels =
            mip_chain::build(picture(c.width, c.height, [](int, int, int) -> std::uint8_t { return 7; }));
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.width << "x" << c.height;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.width << "x" << c.height << " level " << i;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.width << "x" << c.height << " level " << i;
            EXPECT_EQ(levels[i].rgba.size(), static_cast<std::size_t>(levels[i].width * levels[i].height * 4));
            // A flat picture stays flat at every level.
            for (std::uint8_t v : levels[i].rgba) EXPECT_EQ(v, 7);
        }
    }
}

TEST(MipChain, EachPixelIsTheRoundedMeanOfTheBlockAboveIt) {
    // Channel 0 a ramp along x, channel 1 along y, channel 2 a checker, alpha opaque.
    const auto levels = mip_chain::build(picture(4, 4, [](int x, int y, int c) -> std::uint8_t {
        if (c == 0) return static_cast<std::uint8_t>(x * 10);
        if (c == 1) return static_cast<std::uint8_t>(y * 10);
        if (c == 2) return (x + y) % 2 ? 255 : 0;
        return 255;
    }));
    ASSERT_EQ(levels.size(), 3u);
    const mip_chain::Level& half = levels[1];
    EXPECT_EQ(at(half, 0, 0, 0), 5);   // (0 + 10 + 0 + 10) / 4
    EXPECT_EQ(at(half, 1, 0, 0), 25);  // (20 + 30 + 20 + 30) / 4
    EXPECT_EQ(at(half, 0, 1, 1), 25);
    EXPECT_EQ(at(half, 1, 1, 2), 128);  // 510 / 4 = 127.5, rounded up
    EXPECT_EQ(at(half, 0, 0, 3), 255);
    EXPECT_EQ(at(levels[2], 0, 0, 0), 15);  // the mean of the whole ramp
}

TEST(MipChain, AnOddSidesLastPixelsCountInTheLastMean) {
    // 3 x 1: the one pixel of the next level is the mean of all three.
    const auto levels = mip_chain::build(
        picture(3, 1, [](int x, int, int) -> std::uint8_t { return static_cast<std::uint8_t>(x == 2 ? 90 : 0); }));
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(at(levels[1], 0, 0, 0), 30);
}

TEST(MipChain, AnEmptyOrShortPictureGivesNoLevels) {
    presentation::Texture empty;
    EXPECT_TRUE(mip_chain::build(empty).empty());
    presentation::Texture shortOfPixels;
    shortOfPixels.width = 4;
    shortOfPixels.height = 4;
    shortOfPixels.rgba.assign(10, 0);
    EXPECT_TRUE(mip_chain::build(shortOfPixels).empty());
}

}  // namespace
}  // namespace engine
