// PNG encoding and decoding with zlib: just enough of the format for screenshots.
#include "platform/window/png_file.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log.h"

namespace engine::png {

namespace {

// Turns a picture of four bytes a pixel into a PNG file and back. The writer puts a filter byte
// before each row, packs all rows into one zlib stream and wraps it in checksummed chunks. The
// reader walks the chunks, gathers the packed data, inflates it in one go, undoes the row filters
// and widens RGB to RGBA. Both build the whole file in memory and report failure by returning
// false; only the writer logs it.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its integers high byte first, whatever the machine's own order: 800 (0x320) goes out
// as 00 00 03 20.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t getBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// The length counts the data alone, while the CRC covers the type and the data. That is why the
// type's position is remembered after the length is written. An empty chunk such as IEND still
// gets a CRC, over its four type bytes.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(data.size() + 4));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever of left (a), above (b) and above-left (c) lies nearest to a + b - c. Ties go to
// a, then b, an order the format fixes. With a = 50, b = 60, c = 50 the target is 60, so b is
// returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool write(const std::filesystem::path& file, const Picture& picture) {
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    // The buffer must hold exactly width * height * 4 bytes, since the row loop below copies by
    // pointer without further checks.
    if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != rowBytes * static_cast<std::size_t>(picture.height)) {
        log::error("png: nothing to write to \"" + file.string() + "\"");
        return false;
    }
    // Filter type 0 on every row: screenshots are written rarely, and this keeps the writer obvious.
    std::vector<std::uint8_t> raw;
    // One extra byte a row for its filter type: a 2 x 2 picture takes (8 + 1) * 2 = 18 bytes.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = picture.rgba.data() + rowBytes * static_cast<std::size_t>(y);
        raw.insert(raw.end(), row, row + rowBytes);
    }
    // The bound is the worst case for this input, so the output buffer is large enough. compress2
    // then replaces packedSize with the real length, and the resize below cuts off the unused
    // tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        log::error("png: compression failed for \"" + file.string() + "\"");
        return false;
    }
    packed.resize(packedSize);

    std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header, static_cast<std::uint32_t>(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});

    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A stream that failed to open ignores the write and stays failed, so this one test covers
    // both.
    if (!stream) {
        log::error("png: cannot write \"" + file.string() + "\"");
        return false;
    }
    return true;
}

bool read(const std::filesystem::path& file, Picture& picture) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return false;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (bytes.size() < kSignature.size() || std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) != 0)
        return false;

    int width = 0, height = 0, channels = 0;
    std::vector<std::uint8_t> packed;
    std::size_t at = kSignature.size();
    // A chunk takes 12 bytes besides its data: length, type and CRC, four each.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = getBigEndian(&bytes[at]);
        if (at + 12 + length > bytes.size()) return false;
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        const std::uint8_t* data = &bytes[at + 8];
        if (type == "IHDR" && length >= 13) {
            width = static_cast<int>(getBigEndian(data));
            height = static_cast<int>(getBigEndian(data + 4));
            const int depth = data[8], colour = data[9], interlace = data[12];
            // Colour type 2 is RGB and 6 is RGBA; palette, grey, 16-bit and interlaced pictures
            // are turned down here.
            if (depth != 8 || interlace != 0 || (colour != 2 && colour != 6)) return false;
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // An encoder may split the zlib stream over several IDAT chunks, so the pieces are
            // joined before inflating.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    // Without a usable IHDR all three are still zero. A side of 2^31 or more has turned negative
    // in the cast and stops here too.
    if (width <= 0 || height <= 0 || channels == 0) return false;

    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> raw((stride + 1) * static_cast<std::size_t>(height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // The data must fill the buffer exactly: too much makes uncompress fail, too little shows in
    // rawSize.
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || rawSize != raw.size())
        return false;

    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height));
    // Rows go from top to bottom and bytes from left to right, because each prediction reads bytes
    // that are already restored, not the filtered ones.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t filter = raw[static_cast<std::size_t>(y) * (stride + 1)];
        const std::uint8_t* in = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
        std::uint8_t* row = &pixels[static_cast<std::size_t>(y) * stride];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel one pixel back, hence the step of channels
            // bytes. Neighbours outside the picture count as 0.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= static_cast<std::size_t>(channels)) ? up[i - static_cast<std::size_t>(channels)] : 0;
            int predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: predicted = paeth(a, b, c); break;
                default: return false;
            }
            // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }

    // The caller's picture is first touched here, so a failed read leaves it as it was.
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t p = 0; p < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++p) {
        for (int k = 0; k < 3; ++k) picture.rgba[p * 4 + static_cast<std::size_t>(k)] = pixels[p * static_cast<std::size_t>(channels) + static_cast<std::size_t>(k)];
        // RGB files carry no alpha and come out opaque.
        picture.rgba[p * 4 + 3] = channels == 4 ? pixels[p * 4 + 3] : 255;
    }
    return true;
}

}  // namespace engine::png
