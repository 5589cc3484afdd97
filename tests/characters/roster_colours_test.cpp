// Every kit of the roster reads apart, at a glance, from the defenders' charcoal and from the cones'
// orange: their colours lie far apart in CIELAB, the space built so that distance follows what people
// see; and the cones read on the grass by lightness alone.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "art/art.h"
#include "characters/roster_models.h"
#include "common/stored_keys.h"
#include "platform/engine.h"
#include "play/colour_palette.h"
#include "scenes/gameplay.h"

namespace {

struct Lab {
    float l, a, b;
};

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// sRGB to CIELAB under D65.
Lab lab(const engine::Color& c) {
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// CIE76 colour difference: about 2 is the smallest a trained eye sees, beyond 25 two colours are
// plainly different ones.
float deltaE(const engine::Color& p, const engine::Color& q) {
    const Lab a = lab(p), b = lab(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

TEST(RosterColours, EveryKitStandsApartFromTheDefendersAndTheCones) {
    constexpr float kApart = 30.0f;
    engine::World world;
    const engine::Figure& defender = *world.instantiate(zintaro::plantillaEnem1()).get<engine::Figure>();
    const engine::Color cone =
        world.instantiate(zintaro::plantillaConoPrefab()).get<engine::MeshRenderer>()->material.color;
    for (const engine::Template& model : zintaro::characterModels()) {
        const engine::Figure& kit = *world.instantiate(model).get<engine::Figure>();
        // The shirt is what the eye takes in first; the sleeves frame it.
        for (const auto& [part, colour] : {std::pair{"shirt", kit.top}, std::pair{"sleeves", kit.sleeves}}) {
            EXPECT_GE(deltaE(colour, defender.top), kApart) << model.name << "'s " << part << " against the defenders";
            EXPECT_GE(deltaE(colour, cone), kApart) << model.name << "'s " << part << " against the cones";
        }
        EXPECT_GE(deltaE(kit.top, defender.patternColor), kApart)
            << model.name << "'s shirt against the defenders' hoops";
    }
}

// Without colour only lightness is left: what must read in greyscale differs in CIELAB's L alone.
float lightnessApart(const engine::Color& p, const engine::Color& q) { return std::abs(lab(p).l - lab(q).l); }

TEST(RosterColours, NumbersAndHoopsReadWithoutColour) {
    constexpr float kReadable = 35.0f;
    engine::World world;
    std::set<int> numbers;
    for (const engine::Template& model : zintaro::characterModels()) {
        const engine::Figure& kit = *world.instantiate(model).get<engine::Figure>();
        EXPECT_TRUE(kit.number >= 1 && kit.number <= 99) << model.name << " wears " << kit.number;
        EXPECT_TRUE(numbers.insert(kit.number).second) << model.name << "'s number " << kit.number << " is taken";
        EXPECT_GE(lightnessApart(kit.numberColor, kit.top), kReadable) << model.name << "'s number on the shirt";
    }
    const engine::Figure& defender = *world.instantiate(zintaro::plantillaEnem1()).get<engine::Figure>();
    EXPECT_EQ(defender.pattern, engine::Figure::Pattern::Hoops)
        << "the defenders' kit differs in pattern, not only colour";
    EXPECT_GE(lightnessApart(defender.patternColor, defender.top), kReadable) << "the hoops on the shirt";
    EXPECT_GE(lightnessApart(defender.numberColor, defender.top), kReadable) << "the number on the shirt";
}

// The pitch's two mown bands as painted, away from the touchlines: the mean colour of each half of one
// repeat (the light band first).
std::pair<engine::Color, engine::Color> grassBands() {
    for (const auto& [name, paint] : zintaro::art::textures()) {
        if (name != "pitch") continue;
        const engine::presentation::Texture t = paint();
        glm::dvec3 sum[2]{glm::dvec3(0.0), glm::dvec3(0.0)};
        int count[2]{0, 0};
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                                                 static_cast<std::size_t>(x)) *
                                                4];
                if (p[0] > 150) continue;  // chalk
                const int band = y < t.height / 2 ? 0 : 1;
                sum[band] += glm::dvec3(p[0], p[1], p[2]) / 255.0;
                ++count[band];
            }
        const glm::dvec3 light = sum[0] / static_cast<double>(count[0]), dark = sum[1] / static_cast<double>(count[1]);
        return {engine::Color(glm::vec3(light), 1.0f), engine::Color(glm::vec3(dark), 1.0f)};
    }
    ADD_FAILURE() << "no pitch texture";
    return {};
}

// A player who sees no colour still sees the cones on the grass: in both palettes the cone's body
// differs from both mown bands in lightness, and its white band differs from them by far more, and
// stands out on the body.
TEST(RosterColours, ConesReadOnTheGrassWithoutColour) {
    constexpr float kBodyApart = 10.0f, kBandApart = 30.0f, kBandOnBody = 25.0f;
    const auto [light, dark] = grassBands();
    ASSERT_GT(lab(light).l, lab(dark).l + 3.0f) << "two bands, one lighter";
    for (const int safe : {0, 1}) {
        SCOPED_TRACE(safe ? "colour-blind-safe palette" : "usual palette");
        engine::settings::beginScratch();
        engine::settings::setInt(zintaro::keys::kColourBlindSafe, safe);
        engine::World world;
        const engine::GameObject& cone = world.instantiate(zintaro::plantillaConoPrefab());
        engine::settings::endScratch();
        const engine::Color body = cone.get<engine::MeshRenderer>()->material.color;
        EXPECT_EQ(body, safe ? zintaro::colourBlindSafePalette().cone : zintaro::usualPalette().cone);
        // The band is the part of the cone farthest from its body in lightness.
        engine::Color band = body;
        for (const engine::GameObject* part : cone.children())
            if (const auto* r = part->get<engine::MeshRenderer>();
                r && lightnessApart(r->material.color, body) > lightnessApart(band, body))
                band = r->material.color;
        for (const auto& [grass, colour] : {std::pair{"the light band", light}, std::pair{"the dark band", dark}}) {
            EXPECT_GE(lightnessApart(body, colour), kBodyApart) << "the cone's body against " << grass;
            EXPECT_GE(lightnessApart(band, colour), kBandApart) << "the cone's band against " << grass;
        }
        EXPECT_GE(lightnessApart(band, body), kBandOnBody) << "the band on the body";
    }
}

}  // namespace
