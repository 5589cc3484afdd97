// The textures the game's materials name, painted in code: one repeat of the pitch along its length
// ("pitch": mown stripes and white lines) and a ball's panels ("ball", enough to see it roll).
#include "art/art.h"

#include <algorithm>
#include <cmath>

namespace zintaro::art {

namespace {

using Painted = engine::presentation::Texture;

void put(Painted& p, int x, int y, float r, float g, float b) {
    std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
    px[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
    px[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
    px[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
    px[3] = 255;
}

// u across the pitch, v along it. Two mown bands per repeat; white touchlines near both edges and a
// line across at v = 0, so the scrolling shows even when the bands blur at speed.
void pitch(Painted& p) {
    p.width = 256;
    p.height = 256;
    p.rgba.assign(static_cast<std::size_t>(p.width * p.height * 4), 0);
    for (int y = 0; y < p.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.height);
        const bool lightBand = v < 0.5f;
        for (int x = 0; x < p.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.width);
            // A little grain, the same every start, keeps large areas from looking flat.
            const float grain = 0.03f * std::sin(static_cast<float>(x * 12.9898 + y * 78.233)) ;
            float r = lightBand ? 0.32f : 0.25f, g = lightBand ? 0.66f : 0.56f, b = lightBand ? 0.24f : 0.19f;
            r += grain;
            g += grain;
            b += grain * 0.5f;
            const bool touchline = std::abs(u - 0.04f) < 0.008f || std::abs(u - 0.96f) < 0.008f;
            const bool crossLine = v < 0.012f || v > 0.988f;
            if (touchline || (crossLine && u > 0.04f && u < 0.96f)) r = g = b = 0.95f;
            put(p, x, y, r, g, b);
        }
    }
}

// White with dark pentagon-like patches on a sphere's u/v: enough to see it roll.
void ball(Painted& p) {
    p.width = 128;
    p.height = 64;
    p.rgba.assign(static_cast<std::size_t>(p.width * p.height * 4), 0);
    for (int y = 0; y < p.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.height);
        for (int x = 0; x < p.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.width);
            const float cu = u * 5.0f + (std::fmod(std::floor(v * 3.0f), 2.0f) * 0.5f);
            const float du = cu - std::floor(cu) - 0.5f;
            const float dv = v * 3.0f - std::floor(v * 3.0f) - 0.5f;
            const bool patch = du * du * 1.2f + dv * dv < 0.06f;
            const float k = patch ? 0.12f : 0.96f;
            put(p, x, y, k, k, k);
        }
    }
}

}  // namespace

std::vector<std::pair<std::string, std::function<engine::presentation::Texture()>>> textures() {
    auto painted = [](void (*paint)(Painted&)) {
        return [paint] {
            Painted p;
            paint(p);
            return p;
        };
    };
    return {{"pitch", painted(pitch)}, {"ball", painted(ball)}};
}

}  // namespace zintaro::art
