// The game's icon, painted in code into a buffer of pixels: a football on a striped pitch roundel.
#pragma once

#include <cstdint>
#include <vector>

namespace zintaro::icon {

enum class Shape {
    Round,     // the roundel alone; the corners are transparent (desktop icons)
    Maskable,  // every pixel opaque, the picture inside the central 80% circle (web app icons)
};

constexpr int kSmallestSize = 8;
constexpr int kLargestSize = 2048;

// size x size pixels of 8-bit RGBA, not premultiplied, rows from the top, 4 bytes a pixel.
// A size outside kSmallestSize..kLargestSize gives an empty buffer.
std::vector<std::uint8_t> paint(int size, Shape shape);

}  // namespace zintaro::icon
