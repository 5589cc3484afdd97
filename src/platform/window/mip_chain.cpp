// Box-filtered texture levels: a side of odd length folds its last row or column into the one before.
#include "platform/window/mip_chain.h"

#include <algorithm>
#include <utility>

namespace engine::mip_chain {

namespace {

// Reads `from.rgba` without bounds checks, so both sides must be at least 1 and the pixels
// complete; `build` checks this once for level 0, and each later level is sized here.
Level halve(const Level& from) {
    Level to;
    // The floor of 1 lets a strip go on shrinking along its long side: 8 x 1 gives 4 x 1, then 2 x
    // 1, then 1 x 1.
    to.width = std::max(1, from.width / 2);
    to.height = std::max(1, from.height / 2);
    to.rgba.resize(static_cast<std::size_t>(to.width) * static_cast<std::size_t>(to.height) * 4);
    // The source pixels that fall to one target pixel: 2 (or 3 at an odd side's end, or 1 on a side of 1).
    auto span = [](int target, int targetSize, int sourceSize, int& first, int& count) {
        first = target * 2;
        // A source side of 5 gives 2 targets: target 0 takes pixels 0 and 1, target 1 starts at 2
        // and takes 5 - 2 = 3.
        count = sourceSize == 1 ? 1 : (target == targetSize - 1 ? sourceSize - first : 2);
        if (sourceSize == 1) first = 0;
    };
    for (int y = 0; y < to.height; ++y) {
        int y0 = 0, ny = 0;
        span(y, to.height, from.height, y0, ny);
        for (int x = 0; x < to.width; ++x) {
            int x0 = 0, nx = 0;
            span(x, to.width, from.width, x0, nx);
            for (std::size_t c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int sy = y0; sy < y0 + ny; ++sy)
                    for (int sx = x0; sx < x0 + nx; ++sx)
                        sum += from.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(from.width) +
                                          static_cast<std::size_t>(sx)) *
                                             4 +
                                         c];
                // Adding half of n rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3,
                // where plain division would give 2.
                const unsigned n = static_cast<unsigned>(nx * ny);
                to.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width) +
                         static_cast<std::size_t>(x)) *
                            4 +
                        c] = static_cast<std::uint8_t>((sum + n / 2) / n);
            }
        }
    }
    return to;
}

}  // namespace

std::vector<Level> build(presentation::Texture picture) {
    std::vector<Level> levels;
    // The signs are tested before the casts, which would turn a negative side into a huge size.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return levels;
    levels.push_back({picture.width, picture.height, std::move(picture.rgba)});
    while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(halve(levels.back()));
    return levels;
}

}  // namespace engine::mip_chain
