// What a screenshot shows, in counts of pixels: grass green, near-white text.
#pragma once

#include "platform/storage/png.h"

namespace window_test {

struct Region {
    int x0, y0, x1, y1;  // pixels from the top-left, end exclusive
};

inline bool isGrass(const std::uint8_t* p) { return p[1] > 90 && p[1] > p[0] + 30 && p[1] > p[2] + 30; }
inline bool isWhite(const std::uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }

template <class Test>
int count(const engine::png::Picture& picture, Region r, Test test) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += test(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

}  // namespace window_test
