// Every kit of the roster reads apart, at a glance, from the defenders' charcoal and from the cones'
// orange: their colours lie far apart in CIELAB, the space built so that distance follows what people see.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "characters/roster_models.h"
#include "platform/engine.h"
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
    const engine::Color cone = world.instantiate(zintaro::plantillaConoPrefab()).get<engine::MeshRenderer>()->material.color;
    for (const engine::Template& model : zintaro::characterModels()) {
        const engine::Figure& kit = *world.instantiate(model).get<engine::Figure>();
        // The shirt is what the eye takes in first; the sleeves frame it.
        for (const auto& [part, colour] : {std::pair{"shirt", kit.shirt}, std::pair{"sleeves", kit.sleeves}}) {
            EXPECT_GE(deltaE(colour, defender.shirt), kApart) << model.name << "'s " << part << " against the defenders";
            EXPECT_GE(deltaE(colour, cone), kApart) << model.name << "'s " << part << " against the cones";
        }
        EXPECT_GE(deltaE(kit.shirt, defender.patternColor), kApart) << model.name << "'s shirt against the defenders' hoops";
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
        EXPECT_GE(lightnessApart(kit.numberColor, kit.shirt), kReadable) << model.name << "'s number on the shirt";
    }
    const engine::Figure& defender = *world.instantiate(zintaro::plantillaEnem1()).get<engine::Figure>();
    EXPECT_EQ(defender.pattern, engine::Figure::Pattern::Hoops) << "the defenders' kit differs in pattern, not only colour";
    EXPECT_GE(lightnessApart(defender.patternColor, defender.shirt), kReadable) << "the hoops on the shirt";
    EXPECT_GE(lightnessApart(defender.numberColor, defender.shirt), kReadable) << "the number on the shirt";
}

}  // namespace
