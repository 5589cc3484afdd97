// PNG files: what is written reads back the same, and files that are not PNGs are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/window/png_file.h"

namespace {

namespace fs = std::filesystem;

TEST(PngFile, WrittenPixelsReadBackExactly) {
    engine::png::Picture picture;
    picture.width = 37;  // odd sizes catch row-stride mistakes
    picture.height = 11;
    std::mt19937 random(3);
    picture.rgba.resize(37 * 11 * 4);
    for (auto& byte : picture.rgba) byte = static_cast<std::uint8_t>(random());
    const fs::path file = fs::temp_directory_path() / ("zintaro-png-" + std::to_string(std::random_device{}()) + ".png");
    ASSERT_TRUE(engine::png::write(file, picture));
    engine::png::Picture back;
    ASSERT_TRUE(engine::png::read(file, back));
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 11);
    EXPECT_EQ(back.rgba, picture.rgba);

    std::ofstream(file, std::ios::binary) << "not a picture";
    EXPECT_FALSE(engine::png::read(file, back));
    fs::remove(file);
    EXPECT_FALSE(engine::png::read(file, back));
}

}  // namespace
