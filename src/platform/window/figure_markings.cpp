// The face, the number on the back drawn as seven-segment strokes, the crest and the hoops.
#include "platform/window/figure_markings.h"

#include <algorithm>

namespace engine::figure {

namespace {

Color shaded(const Color& c, float factor) { return Color(c.r * factor, c.g * factor, c.b * factor, c.a); }

// Bit 0 the top stroke, then clockwise: upper right, lower right, bottom, lower left, upper left; bit 6
// the middle.
constexpr unsigned kDigitSegments[10] = {
    0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110, 0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
};

// One digit on the back of the top. Seen from behind, the figure's +x is on the viewer's right, so
// the right-hand strokes go to +x.
void addDigit(Builder& b, const glm::mat4& chest, int digit, Vec3 centre, float width, float height, Color color) {
    constexpr float kStroke = 0.036f, kDepth = 0.012f;
    const unsigned strokes = kDigitSegments[digit];
    const float halfW = width * 0.5f - kStroke * 0.5f, halfH = height * 0.5f - kStroke * 0.5f;
    const Vec3 across(width, kStroke, kDepth), upright(kStroke, height * 0.5f + kStroke * 0.5f, kDepth);
    struct Stroke {
        Vec3 offset, size;
    };
    const Stroke table[7] = {
        {Vec3(0, halfH, 0), across},
        {Vec3(halfW, halfH * 0.5f, 0), upright},
        {Vec3(halfW, -halfH * 0.5f, 0), upright},
        {Vec3(0, -halfH, 0), across},
        {Vec3(-halfW, -halfH * 0.5f, 0), upright},
        {Vec3(-halfW, halfH * 0.5f, 0), upright},
        {Vec3(0, 0, 0), across},
    };
    // Both strokes of a side make one full-height stroke: fewer shapes to draw, the same digit.
    unsigned left = strokes;
    for (const unsigned side : {0b0000110u, 0b0110000u})
        if ((strokes & side) == side) {
            const float x = side == 0b0000110u ? halfW : -halfW;
            b.add(Part::Number, false, Mesh::Box, chest, centre + Vec3(x, 0, 0), Vec3(kStroke, height, kDepth), color);
            left &= ~side;
        }
    for (int i = 0; i < 7; ++i)
        if (left & (1u << i))
            b.add(Part::Number, false, Mesh::Box, chest, centre + table[i].offset, table[i].size, color);
}

}  // namespace

void addFace(Builder& b, const Figure& f, const glm::mat4& head) {
    const Color eye = withAlphaOf(Color(0.07f, 0.05f, 0.04f, 1.0f), f.top);
    const Color brow = withAlphaOf(shaded(f.hairColor, 0.8f), f.top);
    const Color nose = withAlphaOf(shaded(f.skin, 0.88f), f.top);
    const Color lips = withAlphaOf(Color(0.5f * f.skin.r + 0.2f, 0.32f * f.skin.g, 0.32f * f.skin.b, 1.0f), f.top);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 1;
        const float x = left ? -0.046f : 0.046f;
        b.add(Part::Eye, left, Mesh::Box, head, Vec3(x, 0.145f, 0.122f), Vec3(0.038f, 0.044f, 0.03f), eye);
        b.add(Part::Brow, left, Mesh::Box, head, Vec3(x * 1.05f, 0.188f, 0.112f), Vec3(0.062f, 0.02f, 0.03f), brow);
    }
    b.add(Part::Nose, false, Mesh::Box, head, Vec3(0, 0.105f, 0.13f), Vec3(0.032f, 0.05f, 0.03f), nose);
    b.add(Part::Mouth, false, Mesh::Box, head, Vec3(0, 0.058f, 0.112f), Vec3(0.06f, 0.016f, 0.022f), lips);
}

void addShirtMarks(Builder& b, const Figure& f, const glm::mat4& chest, const TorsoBox& torso, Detail detail) {
    const float back = torso.centre.z - torso.size.z * 0.5f, front = torso.centre.z + torso.size.z * 0.5f;
    const float top = torso.centre.y + torso.size.y * 0.5f;
    // Hoops stand a hair proud of the top, so that they win the depth test everywhere.
    constexpr float kProud = 0.008f;
    if (f.pattern == Figure::Pattern::Hoops) {
        // One band across the shoulders, two round the waist: the number's panel between them stays
        // the top's colour, so the number reads against one colour.
        const Color hoop = withAlphaOf(f.patternColor, f.top);
        const Vec3 size(torso.size.x + kProud, 0.075f, torso.size.z + kProud);
        for (const float fromTop : {0.06f, 0.36f, 0.5f})
            b.add(Part::Hoop, false, Mesh::Box, chest, Vec3(torso.centre.x, top - fromTop, torso.centre.z), size, hoop);
    }
    if (detail == Detail::Far) return;

    const Color mark = withAlphaOf(f.numberColor, f.top);
    // The crest on the wearer's left breast.
    if (detail != Detail::Back)
        b.add(Part::Crest, false, Mesh::Box, chest, Vec3(-0.24f * torso.size.x, top - 0.15f, front + 0.006f),
              Vec3(0.065f, 0.075f, 0.014f), mark);

    const int number = std::clamp(f.number, 0, 99);
    if (number == 0 || detail == Detail::Front) return;
    // Numbers sit on the upper back, out over the hoops, about a third of the top's height.
    const float height = 0.22f, width = std::min(0.13f, torso.size.x * 0.3f), gap = 0.04f;
    const Vec3 centre(torso.centre.x, top - 0.21f, back - kProud - 0.008f);
    if (number < 10) {
        addDigit(b, chest, number, centre, width, height, mark);
        return;
    }
    const float step = (width + gap) * 0.5f;
    addDigit(b, chest, number / 10, centre - Vec3(step, 0, 0), width, height, mark);
    addDigit(b, chest, number % 10, centre + Vec3(step, 0, 0), width, height, mark);
}

}  // namespace engine::figure
