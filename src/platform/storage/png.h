// PNG files of RGBA pixels through libpng: screenshots, the icon, and pictures read back by tools and tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::png {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from the top, 4 bytes a pixel

    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// Writes 8-bit RGBA; false (with a log line) when there is nothing to write or the file cannot be written.
bool write(const std::filesystem::path& file, const Picture& picture);
// Reads any PNG that libpng reads, as 8-bit RGBA; false (with a log line) for a missing, broken or
// damaged file (a chunk whose CRC does not match included).
bool read(const std::filesystem::path& file, Picture& picture);

}  // namespace engine::png
