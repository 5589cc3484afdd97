// A texture's smaller levels made on the CPU (each pixel the mean of the 2x2 above it), so that they can
// be made on the painting thread instead of by the GL driver at the texture's first draw.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/presentation.h"

namespace engine::mip_chain {

struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Level 0 is the picture itself; each next level halves each side (never below 1) down to 1 x 1.
// An empty picture gives no levels.
std::vector<Level> build(presentation::Texture picture);

}  // namespace engine::mip_chain
