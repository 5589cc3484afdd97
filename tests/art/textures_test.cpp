// The painted pitch agrees with the sizes the stadium lays out by: touchlines where the stands expect
// them, two broad mown bands per repeat, and edges that meet when the painting repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "art/art.h"

namespace {

using engine::presentation::Texture;

Texture painted(const std::string& name) {
    for (const auto& [made, paint] : zintaro::art::textures())
        if (made == name) return paint();
    ADD_FAILURE() << "no texture " << name;
    return {};
}

// The pixel at `across` metres from the middle of the pitch and `along` metres into the repeat.
const std::uint8_t* at(const Texture& t, float across, float along) {
    const float u = across / zintaro::art::kPitchRepeatAcross + 0.5f;
    const float v = along / zintaro::art::kPitchRepeatAlong;
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(t.width)), 0, t.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(t.height)), 0, t.height - 1);
    return &t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4];
}

bool white(const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool grass(const std::uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; }
int brightness(const std::uint8_t* p) { return p[0] + p[1] + p[2]; }

TEST(PitchPainting, TouchlinesAndBandsWhereTheStadiumIsLaidOut) {
    const Texture pitch = painted("pitch");
    ASSERT_GT(pitch.width, 0);
    const float touchline = zintaro::art::kTouchline, repeat = zintaro::art::kPitchRepeatAlong;
    const struct {
        const char* where;
        float across, along;
        bool line;
    } cases[] = {
        {"left touchline", -touchline, 1.0f, true},
        {"right touchline", touchline, 7.0f, true},
        {"middle", 0.0f, 1.0f, false},
        {"inside the left line", -touchline + 0.3f, 4.0f, false},
        {"outside the right line", touchline + 0.3f, 9.0f, false},
    };
    for (const auto& c : cases) {
        const std::uint8_t* p = at(pitch, c.across, c.along);
        EXPECT_EQ(white(p), c.line) << c.where;
        if (!c.line) { EXPECT_TRUE(grass(p)) << c.where; }
    }
    // Each band a mower's pass of half the repeat: averaged across the pitch, the first half is the lighter.
    auto band = [&](float along) {
        int sum = 0;
        for (float across = -8.0f; across <= 8.0f; across += 0.5f) sum += brightness(at(pitch, across, along));
        return sum;
    };
    EXPECT_GT(band(0.25f * repeat), band(0.75f * repeat) + 33 * 20);
    EXPECT_NEAR(band(0.1f * repeat), band(0.4f * repeat), 33 * 12) << "a band is even along its length";
    // The painting's first and last rows meet without a seam in the middle of a band.
    EXPECT_NEAR(band(0.001f * repeat), band(0.999f * repeat), 33 * 50);
}

// The run's lanes are marked: faint dashes where they meet and at the outer lanes' edges, brighter than
// the grass beside them but never the touchlines' white, with gaps between the dashes.
TEST(PitchPainting, TheLanesArePartedByFaintDashes) {
    const Texture pitch = painted("pitch");
    for (const float edge : {-2.25f, -0.75f, 0.75f, 2.25f}) {
        SCOPED_TRACE(edge);
        const std::uint8_t* dash = at(pitch, edge, 0.5f);
        const std::uint8_t* beside = at(pitch, edge + 0.3f, 0.5f);
        const std::uint8_t* gap = at(pitch, edge, 2.3f);
        EXPECT_GT(brightness(dash), brightness(beside) + 60) << "a dash shows";
        EXPECT_FALSE(white(dash)) << "fainter than the touchlines";
        EXPECT_LT(std::abs(brightness(gap) - brightness(at(pitch, edge + 0.3f, 2.3f))), 40) << "a gap";
    }
    // The middle lane is mown a shade lighter than its neighbours.
    int middle = 0, outer = 0;
    for (float along = 0.2f; along < zintaro::art::kPitchRepeatAlong; along += 0.5f) {
        middle += brightness(at(pitch, 0.3f, along));
        outer += brightness(at(pitch, 1.8f, along));
    }
    EXPECT_GT(middle, outer);
}

TEST(PitchPainting, CrowdAndBoardTilesFillTheirTextures) {
    for (const auto& [name, tiles] :
         std::map<std::string, int>{{"crowd", zintaro::art::kCrowdTiles}, {"boards", zintaro::art::kBoardTiles}}) {
        const Texture t = painted(name);
        ASSERT_GT(t.width, 0) << name;
        EXPECT_EQ(t.height % tiles, 0) << name << ": rows of equal height";
        // Every row shows something different from the one before.
        const std::size_t rowHeight = static_cast<std::size_t>(t.height / tiles),
                          width = static_cast<std::size_t>(t.width);
        for (std::size_t tile = 1; tile < static_cast<std::size_t>(tiles); ++tile) {
            std::size_t differ = 0;
            for (std::size_t y = 0; y < rowHeight; ++y)
                for (std::size_t x = 0; x < width; ++x) {
                    const std::size_t a = ((tile * rowHeight + y) * width + x) * 4;
                    const std::size_t b = (((tile - 1) * rowHeight + y) * width + x) * 4;
                    differ += t.rgba[a] != t.rgba[b] || t.rgba[a + 1] != t.rgba[b + 1] ? 1u : 0u;
                }
            EXPECT_GT(differ, width * rowHeight / 20) << name << " row " << tile;
        }
    }
}

}  // namespace
