// PNG files: what the engine writes, libpng's own row reader reads back exactly; what another writer
// made (interlaced RGB, no alpha) the engine reads; damaged, foreign and missing files are refused.
#include "platform/storage/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;

// libpng's errors end the read quietly: the tests look at the outcome.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Passing null instead would select libpng's default handler, which prints to standard error.
// Returning lets libpng carry on, unlike quietError, which must not return.
void quietWarning(png_structp, png_const_charp) {}

// The file's pixels as libpng's row interface gives them, with its checks (CRCs included) on.
struct RowRead {
    bool ok = false;
    png_uint_32 width = 0, height = 0;
    // No libpng colour type is negative, so a read that failed early cannot pass for a real one.
    int colourType = -1;
    std::vector<std::uint8_t> bytes;
};

RowRead readRows(const fs::path& file) {
    RowRead r;
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return r;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png_create_info_struct(png);
    // Declared before setjmp, so an error jump does not skip its construction or destructor; the
    // vector is freed by the normal return.
    std::vector<png_bytep> rows;
    // Returns 0 when first called. An error in the libpng calls below jumps back here with 1, and
    // this branch then frees the read structures and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(in);
        r.ok = false;
        return r;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    r.width = png_get_image_width(png, info);
    r.height = png_get_image_height(png, info);
    r.colourType = png_get_color_type(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    r.bytes.resize(rowBytes * r.height);
    rows.resize(r.height);
    // libpng fills the rows through these pointers, which leaves the picture as one packed block.
    // They are taken after the resize, as resizing could move the bytes.
    for (png_uint_32 y = 0; y < r.height; ++y) rows[y] = r.bytes.data() + rowBytes * y;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so ok is set only when what follows the pixels was accepted too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    r.ok = true;
    return r;
}

// An interlaced RGB file as another program would write it, through libpng's row interface.
bool writeRgbRows(const fs::path& file, png_uint_32 width, png_uint_32 height, const std::vector<std::uint8_t>& rgb) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Adam7 takes seven passes, and each needs all full rows again; libpng picks the pixels that
    // belong to the pass. rgb must hold width * 3 * height bytes, which is not checked here.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, rgb.data() + std::size_t{width} * 3 * y);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return true;
}

class PngTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEchoToStandardError(false);
        // The random suffix keeps test processes running at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("zintaro-png-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT as well, so the folder does not stay behind.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(PngTest, WrittenPixelsAreWhatLibpngsRowReaderReads) {
    engine::png::Picture picture;
    picture.width = 37;  // odd sizes catch row-stride mistakes
    picture.height = 11;
    std::mt19937 random(3);
    picture.rgba.resize(37 * 11 * 4);
    // The cast keeps the low eight bits. Alpha is random too, so a writer that dropped or
    // premultiplied it would fail the comparison.
    for (auto& byte : picture.rgba) byte = static_cast<std::uint8_t>(random());
    const fs::path file = dir / "written.png";
    ASSERT_TRUE(engine::png::write(file, picture));

    const RowRead rows = readRows(file);
    ASSERT_TRUE(rows.ok);
    EXPECT_EQ(rows.width, 37u);
    EXPECT_EQ(rows.height, 11u);
    EXPECT_EQ(rows.colourType, PNG_COLOR_TYPE_RGBA);
    // Comparing whole vectors checks the size as well: 37 * 4 bytes in each of 11 rows, 1628 in
    // all, without padding.
    EXPECT_EQ(rows.bytes, picture.rgba);

    engine::png::Picture back;
    ASSERT_TRUE(engine::png::read(file, back));
    EXPECT_EQ(back.rgba, picture.rgba);
    EXPECT_FALSE(engine::png::write(dir / "empty.png", engine::png::Picture{}));
}

TEST_F(PngTest, AnotherWritersInterlacedRgbFileReadsAsOpaqueRgba) {
    const png_uint_32 width = 5, height = 3;
    // Red runs from 0 to 140 and green from 200 down to 186, so every pixel differs and a
    // misplaced pixel or swapped channel shows up.
    std::vector<std::uint8_t> rgb;
    for (png_uint_32 i = 0; i < width * height; ++i)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i * 10), static_cast<std::uint8_t>(200 - i), 7});
    const fs::path file = dir / "rgb.png";
    ASSERT_TRUE(writeRgbRows(file, width, height, rgb));
    engine::png::Picture picture;
    ASSERT_TRUE(engine::png::read(file, picture));
    ASSERT_EQ(picture.width, 5);
    ASSERT_EQ(picture.height, 3);
    for (png_uint_32 i = 0; i < width * height; ++i) {
        EXPECT_EQ(picture.rgba[i * 4 + 0], rgb[i * 3 + 0]);
        EXPECT_EQ(picture.rgba[i * 4 + 1], rgb[i * 3 + 1]);
        EXPECT_EQ(picture.rgba[i * 4 + 2], rgb[i * 3 + 2]);
        EXPECT_EQ(picture.rgba[i * 4 + 3], 255);
    }
}

TEST_F(PngTest, DamagedForeignAndMissingFilesAreRefused) {
    engine::png::Picture picture;
    picture.width = picture.height = 16;
    picture.rgba.assign(16 * 16 * 4, 90);
    const fs::path file = dir / "damaged.png";
    ASSERT_TRUE(engine::png::write(file, picture));
    std::string bytes;
    {
        // The inner scope closes this stream before the same file is written again below.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // One bit flipped in the picture data's CRC: the data itself still inflates, only the CRC tells.
    const std::size_t idat = bytes.find("IDAT");
    // A chunk's type is preceded by its four-byte length, so there must be room for that before
    // the name.
    ASSERT_GE(idat, 4u);
    std::size_t length = 0;
    // The length is big-endian: bytes 0, 0, 1, 44 give 300. The unsigned cast keeps bytes from 128
    // up from being sign-extended into the sum.
    for (std::size_t i = idat - 4; i < idat; ++i) length = length << 8 | static_cast<unsigned char>(bytes[i]);
    // Skips the four type bytes and the data; the CRC's four bytes come next, and the last of them
    // is changed.
    const std::size_t crc = idat + 4 + length;
    ASSERT_LT(crc + 3, bytes.size());
    bytes[crc + 3] = static_cast<char>(bytes[crc + 3] ^ 0x01);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    engine::png::Picture back;
    EXPECT_FALSE(engine::png::read(file, back));
    EXPECT_FALSE(readRows(file).ok) << "libpng itself refuses it";

    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a picture";
    EXPECT_FALSE(engine::png::read(file, back));
    fs::remove(file);
    EXPECT_FALSE(engine::png::read(file, back));
}

}  // namespace
