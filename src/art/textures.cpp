// The textures the game's materials name, painted in code: one repeat of the pitch ("pitch": two broad
// mown bands and the touchlines), the ball's panels ("ball"), the advertising boards ("boards", one
// advertiser per row), the goal's netting ("net") and the spectators of the stands ("crowd").
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/art.h"

namespace zintaro::art {

namespace {

using Painted = engine::presentation::Texture;

void put(Painted& p, int x, int y, float r, float g, float b, float a = 1.0f) {
    std::uint8_t* px =
        &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
    px[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void start(Painted& p, int width, int height) {
    p.width = width;
    p.height = height;
    p.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

// A repeatable pseudo-random value in [0, 1) for a lattice point.
float hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

// Smooth noise over a lattice of `cells` by `cells`, wrapping at the texture's edges so repeats join.
float tilingNoise(float u, float v, int cellsU, int cellsV) {
    const float x = u * static_cast<float>(cellsU), y = v * static_cast<float>(cellsV);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) { return hash(((i % cellsU) + cellsU) % cellsU, ((j % cellsV) + cellsV) % cellsV); };
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// How much of a pixel `size` wide at `distance` from a line's middle the line of half width `half` covers.
float coverage(float distance, float half, float size) {
    return std::clamp(0.5f + (half - distance) / size, 0.0f, 1.0f);
}

// u across the pitch (kPitchRepeatAcross metres, the middle of the pitch at u = 0.5), v along it
// (kPitchRepeatAlong metres: a light and a dark band, each as long as a mower's pass). The lines are
// anti-aliased in the painting and 12 cm wide, as on a real pitch; the lanes' dashes are fainter and 8 cm.
// Where the three lanes meet and where the outer ones end, metres from the middle; how many dashes a
// repeat along holds, and how much of the chalk's white a dash takes.
constexpr float kLaneEdges[2] = {0.75f, 2.25f};
constexpr int kLaneDashes = 4;
constexpr float kLaneChalk = 0.4f;

void pitch(Painted& p) {
    start(p, 512, 256);
    const float metresPerPixelU = kPitchRepeatAcross / static_cast<float>(p.width);
    for (int y = 0; y < p.height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.height);
        // The band edge, a few centimetres soft: the grass leans one way, then the other.
        const float alongMetres = v * kPitchRepeatAlong;
        const float half = 0.5f * kPitchRepeatAlong;
        const float edge =
            std::min(std::abs(alongMetres - half), std::min(alongMetres, kPitchRepeatAlong - alongMetres));
        const float light = std::clamp(0.5f + (alongMetres < half ? 1.0f : -1.0f) * edge / 0.08f, 0.0f, 1.0f);
        for (int x = 0; x < p.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.width);
            const float acrossMetres = (u - 0.5f) * kPitchRepeatAcross;
            // Patches a metre or two wide, and blades at the pixel's scale.
            const float patches = tilingNoise(u, v, 18, 7) - 0.5f;
            const float blades = hash(x, y) - 0.5f;
            const float k = 0.06f * patches + 0.035f * blades;
            float r = 0.25f + 0.07f * light + k * 0.6f;
            float g = 0.50f + 0.11f * light + k;
            float b = 0.17f + 0.05f * light + k * 0.4f;
            // The run's three lanes, mown across in their own shade (the middle one a touch lighter) and
            // parted by faint dashes of chalk, so that a player sees where each lane runs.
            if (std::abs(acrossMetres) < kLaneEdges[1]) {
                const float middle = std::abs(acrossMetres) < kLaneEdges[0] ? 1.0f : -1.0f;
                r += 0.012f * middle;
                g += 0.022f * middle;
                b += 0.008f * middle;
            }
            const float dashLength = kPitchRepeatAlong / static_cast<float>(kLaneDashes);
            const bool dash = std::fmod(alongMetres, dashLength) < 0.6f * dashLength;
            float laneLine = 0.0f;
            for (const float laneEdge : kLaneEdges)
                laneLine =
                    std::max(laneLine, coverage(std::abs(std::abs(acrossMetres) - laneEdge), 0.04f, metresPerPixelU));
            laneLine *= dash ? kLaneChalk : 0.0f;
            const float line =
                std::max(laneLine, coverage(std::abs(std::abs(acrossMetres) - kTouchline), 0.06f, metresPerPixelU));
            const float chalk = 0.93f + 0.04f * blades;
            r += (chalk - r) * line;
            g += (chalk - g) * line;
            b += (chalk - b) * line;
            put(p, x, y, r, g, b);
        }
    }
}

// White with dark pentagon-like patches on a sphere's u/v: enough to see it roll.
void ball(Painted& p) {
    start(p, 128, 64);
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

struct Rgb {
    float r, g, b;
};

// One advertiser per row: a background, a mark and a stripe or two, bright enough to read as lit panels.
// Drawn unlit on boxes, so the colours are what the player sees.
void boards(Painted& p) {
    const int tileHeight = 32;
    start(p, 256, tileHeight * kBoardTiles);
    const Rgb backs[kBoardTiles] = {{0.9f, 0.1f, 0.12f},  {0.08f, 0.2f, 0.65f}, {1.0f, 0.8f, 0.1f},
                                    {0.1f, 0.55f, 0.3f},  {0.1f, 0.1f, 0.12f},  {0.95f, 0.45f, 0.05f},
                                    {0.55f, 0.15f, 0.6f}, {0.92f, 0.92f, 0.95f}};
    const Rgb marks[kBoardTiles] = {{1.0f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.2f}, {0.1f, 0.1f, 0.15f}, {1.0f, 1.0f, 1.0f},
                                    {0.2f, 0.9f, 1.0f}, {1.0f, 1.0f, 1.0f},  {1.0f, 0.9f, 0.3f},  {0.85f, 0.1f, 0.15f}};
    for (int y = 0; y < p.height; ++y) {
        const int tile = y / tileHeight;
        // Across the face: 0 at the bottom of the board, 1 at the top (the box's v runs up its sides).
        const float t = (static_cast<float>(y % tileHeight) + 0.5f) / static_cast<float>(tileHeight);
        for (int x = 0; x < p.width; ++x) {
            const float s = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.width);
            Rgb c = backs[tile];
            const Rgb m = marks[tile];
            bool mark = false;
            // Each advertiser's mark repeats twice along the board.
            const float local = std::fmod(s * 2.0f, 1.0f);
            const float dx = (local - 0.3f) * 4.0f, dy = (t - 0.5f) * 1.0f;
            switch (tile % 4) {
                case 0: mark = dx * dx + dy * dy < 0.09f && dx * dx + dy * dy > 0.03f; break;  // a ring
                case 1:
                    mark = std::abs(std::fmod(local * 6.0f + t, 1.0f) - 0.5f) < 0.18f && local > 0.15f && local < 0.55f;
                    break;
                case 2: mark = std::abs(dx) + std::abs(dy) < 0.3f; break;                     // a diamond
                default: mark = std::abs(dy) < 0.12f && local > 0.1f && local < 0.6f; break;  // a bar
            }
            // A name-like block of strokes beside the mark.
            const bool strokes =
                local > 0.6f && local < 0.92f && std::abs(t - 0.5f) < 0.2f && std::fmod(local * 40.0f, 1.0f) < 0.6f;
            if (mark || strokes) c = m;
            if (t < 0.08f || t > 0.92f) c = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f};
            put(p, x, y, c.r, c.g, c.b);
        }
    }
}

// White cords in a square mesh, see-through between them.
void net(Painted& p) {
    start(p, 64, 64);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float cx = std::abs(static_cast<float>(x % 16) - 7.5f),
                        cy = std::abs(static_cast<float>(y % 16) - 7.5f);
            const float cord = std::max(coverage(7.5f - cx, 1.0f, 1.0f), coverage(7.5f - cy, 1.0f, 1.0f));
            put(p, x, y, 1.0f, 1.0f, 1.0f, cord);
        }
}

// One seamless stretch of a stand's crowd, a figure to a cell, rows of cells up the texture: each cell
// is a seat's width across and a row's visible band up (half a metre by about 0.45 m as seen from the
// pitch), a figure from the chest up with room above the head for a hop. Shirts of every colour of a full
// ground, red and white most of all; one in five with the arms up; now and then an empty seat. Four
// samples a pixel, so the figures' edges are smooth.
void crowd(Painted& p) {
    constexpr int kCell = 32;
    start(p, kCell * kCrowdColumns, kCell * kCrowdTiles);
    const Rgb shirts[] = {{0.85f, 0.1f, 0.12f}, {0.92f, 0.92f, 0.94f}, {0.75f, 0.08f, 0.1f},  {0.9f, 0.9f, 0.9f},
                          {0.15f, 0.2f, 0.55f}, {0.95f, 0.8f, 0.15f},  {0.12f, 0.12f, 0.14f}, {0.45f, 0.47f, 0.5f},
                          {0.2f, 0.5f, 0.25f},  {0.95f, 0.5f, 0.1f}};
    const Rgb skins[] = {{0.93f, 0.76f, 0.62f}, {0.8f, 0.6f, 0.45f}, {0.55f, 0.38f, 0.26f}, {0.36f, 0.25f, 0.18f}};
    const Rgb hairs[] = {{0.1f, 0.07f, 0.05f}, {0.35f, 0.22f, 0.1f}, {0.75f, 0.6f, 0.3f}, {0.5f, 0.5f, 0.5f}};
    const Rgb seat{0.24f, 0.29f, 0.45f}, shadow{0.12f, 0.14f, 0.21f};
    for (int row = 0; row < kCrowdTiles; ++row)
        for (int column = 0; column < kCrowdColumns; ++column) {
            const int who = row * 31 + column;
            auto pick = [&](int salt, int count) {
                return static_cast<int>(hash(who, salt) * static_cast<float>(count));
            };
            const Rgb shirt = shirts[pick(1, 10)], skin = skins[pick(2, 4)], hair = hairs[pick(3, 4)];
            const bool armsUp = hash(who, 4) < 0.2f;
            const bool empty = hash(who, 6) < 0.07f;
            const bool longHair = hash(who, 7) < 0.3f;
            const float lean = (hash(who, 5) - 0.5f) * 0.06f;
            const float light = 0.85f + 0.25f * hash(who, 8);
            // In metres: x across the seat about its middle, y up from the row's front edge.
            auto colourAt = [&](float x, float y) {
                Rgb c = y < 0.13f ? seat : shadow;
                if (empty) return c;
                const float mx = x - lean * y;
                const float shoulder = 0.19f - std::max(0.0f, y - 0.11f) * 1.6f;
                if (y < 0.2f && std::abs(mx) < shoulder) {
                    const float side = mx / 0.19f, k = 1.0f - 0.3f * side * side;
                    c = Rgb{shirt.r * k, shirt.g * k, shirt.b * k};
                }
                if (y > 0.15f && y < 0.22f && std::abs(mx) < 0.04f) c = skin;
                const float hx = mx / 0.085f, hy = (y - 0.26f) / 0.095f;
                if (hx * hx + hy * hy < 1.0f) c = hy > 0.35f || (longHair && std::abs(hx) > 0.75f) ? hair : skin;
                if (armsUp && y > 0.08f && y < 0.4f && std::abs(std::abs(mx) - 0.17f) < 0.032f)
                    c = y > 0.36f ? skin : shirt;
                return c;
            };
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    Rgb sum{0.0f, 0.0f, 0.0f};
                    for (const float sy : {0.25f, 0.75f})
                        for (const float sx : {0.25f, 0.75f}) {
                            const Rgb c = colourAt((static_cast<float>(x) + sx) / kCell * 0.5f - 0.25f,
                                                   (static_cast<float>(y) + sy) / kCell * 0.45f);
                            sum = Rgb{sum.r + c.r, sum.g + c.g, sum.b + c.b};
                        }
                    put(p, column * kCell + x, row * kCell + y, sum.r * 0.25f * light, sum.g * 0.25f * light,
                        sum.b * 0.25f * light);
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
    return {{"pitch", painted(pitch)},
            {"ball", painted(ball)},
            {"boards", painted(boards)},
            {"net", painted(net)},
            {"crowd", painted(crowd)}};
}

}  // namespace zintaro::art
