// The textures that materials name, painted in code at start: "pitch" (mown stripes and white lines)
// and "ball" (the panels that show a ball's spin).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::textures {

struct Painted {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows from v = 0
};

// False for a name that is not painted here (the material then shows its plain colour).
bool paint(std::string_view name, Painted& out);

}  // namespace engine::textures
