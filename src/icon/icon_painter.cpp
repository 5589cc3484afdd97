// Paints the icon shape by shape, several samples a pixel for smooth edges at every size.
#include "icon/icon_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zintaro::icon {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Point {
    float x = 0.0f, y = 0.0f;
};
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, float s) { return {a.x * s, a.y * s}; }
float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
float length(Point a) { return std::sqrt(dot(a, a)); }
Point direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Premultiplied colour of one sample.
struct Colour {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};
constexpr Colour opaque(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The game's own colours: the pitch, its stripes, the gold of the record line, the dark of the text.
constexpr Colour kRim = opaque(0.06f, 0.25f, 0.12f);
constexpr Colour kGold = opaque(0.97f, 0.76f, 0.22f);
constexpr Colour kGrass = opaque(0.20f, 0.58f, 0.27f);
constexpr Colour kGrassStripe = opaque(0.24f, 0.65f, 0.31f);
constexpr Colour kInk = opaque(0.08f, 0.10f, 0.16f);

// The picture lives in a square from -0.5 to 0.5, y downwards; the roundel fills nearly all of it.
constexpr float kRoundel = 0.48f;
constexpr float kGoldRing = 0.445f;
constexpr float kPitch = 0.425f;
constexpr float kLine = 0.02f;
constexpr float kCentreCircle = 0.28f;
constexpr Point kBallCentre{0.0f, -0.03f};
constexpr float kBall = 0.18f;
// A maskable icon keeps what matters within 40% of its width from the centre.
constexpr float kMaskableSafeRadius = 0.40f;

void over(Colour& under, Colour top, float alpha = 1.0f) {
    const float a = top.a * alpha;
    under.r = top.r * a + under.r * (1.0f - a);
    under.g = top.g * a + under.g * (1.0f - a);
    under.b = top.b * a + under.b * (1.0f - a);
    under.a = a + under.a * (1.0f - a);
}

bool insideRegularPentagon(Point p, Point centre, float circumradius, float vertexAngle) {
    const float inradius = circumradius * std::cos(kPi / 5.0f);
    for (int edge = 0; edge < 5; ++edge) {
        const Point normal = direction(vertexAngle + kPi / 5.0f + 2.0f * kPi * static_cast<float>(edge) / 5.0f);
        if (dot(p - centre, normal) > inradius) return false;
    }
    return true;
}

float distanceToSegment(Point p, Point a, Point b) {
    const Point ab = b - a;
    const float t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0f, 1.0f);
    return length(p - (a + ab * t));
}

// The ball's panels: a pentagon in the middle pointing up, five more cut by the ball's edge, and
// the seams of the hexagons between them.
struct BallPattern {
    static constexpr float kMiddle = 0.33f * kBall;
    static constexpr float kOuterDistance = 0.93f * kBall;
    static constexpr float kOuter = 0.31f * kBall;
    static constexpr float kSeam = 0.028f * kBall;

    std::array<float, 5> angles{};
    std::array<Point, 5> outerCentres{};
    std::array<std::array<Point, 2>, 5> seams{};      // middle pentagon's corner to an outer one's
    std::array<std::array<Point, 2>, 5> sideSeams{};  // between neighbouring outer pentagons

    BallPattern() {
        for (std::size_t k = 0; k < 5; ++k) {
            angles[k] = -kPi / 2.0f + 2.0f * kPi * static_cast<float>(k) / 5.0f;
            outerCentres[k] = kBallCentre + direction(angles[k]) * kOuterDistance;
            seams[k] = {kBallCentre + direction(angles[k]) * kMiddle,
                        kBallCentre + direction(angles[k]) * (kOuterDistance - kOuter)};
        }
        for (std::size_t k = 0; k < 5; ++k) {
            const std::size_t next = (k + 1) % 5;
            sideSeams[k] = {cornerFacing(k, outerCentres[next]), cornerFacing(next, outerCentres[k])};
        }
    }

    // The corner of outer pentagon k nearest to a point, among the two beside its inward corner.
    Point cornerFacing(std::size_t k, Point towards) const {
        Point best;
        float bestDistance = 1e9f;
        for (int corner : {1, 4}) {
            const float angle = angles[k] + kPi + 2.0f * kPi * static_cast<float>(corner) / 5.0f;
            const Point p = outerCentres[k] + direction(angle) * kOuter;
            if (const float d = length(p - towards); d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        return best;
    }

    bool dark(Point p) const {
        if (insideRegularPentagon(p, kBallCentre, kMiddle, -kPi / 2.0f)) return true;
        for (std::size_t k = 0; k < 5; ++k) {
            if (insideRegularPentagon(p, outerCentres[k], kOuter, angles[k] + kPi)) return true;
            if (distanceToSegment(p, seams[k][0], seams[k][1]) < kSeam) return true;
            if (distanceToSegment(p, sideSeams[k][0], sideSeams[k][1]) < kSeam) return true;
        }
        return false;
    }
};

const BallPattern& ballPattern() {
    static const BallPattern pattern;
    return pattern;
}

void paintPitch(Colour& c, Point p) {
    const int stripe = static_cast<int>(std::floor((p.y + 0.5f) * 9.0f));
    over(c, stripe % 2 == 0 ? kGrass : kGrassStripe);
    const Colour white = opaque(1.0f, 1.0f, 1.0f);
    const bool halfway = std::abs(p.y) < kLine / 2.0f;
    const bool centreCircle = std::abs(length(p) - kCentreCircle) < kLine / 2.0f;
    if (halfway || centreCircle) over(c, white, 0.9f);
    // Three lanes' worth of speed behind the ball, the middle one longest.
    const float top = kBallCentre.y + kBall + 0.04f;
    const std::array<std::pair<float, float>, 3> streaks = {{{-0.09f, 0.10f}, {0.0f, 0.15f}, {0.09f, 0.10f}}};
    for (const auto& [x, streakLength] : streaks)
        if (distanceToSegment(p, {x, top}, {x, top + streakLength}) < 0.022f) over(c, white, 0.85f);
}

void paintBall(Colour& c, Point p) {
    const Point fromCentre = p - kBallCentre;
    const float r = length(fromCentre);
    // The shadow falls down and to the right of the ball.
    if (length(fromCentre - Point{0.035f, 0.035f}) < kBall) over(c, opaque(0.0f, 0.0f, 0.0f), 0.35f);
    if (r >= kBall) return;
    if (r > kBall - 0.014f) {
        over(c, kInk);
        return;
    }
    // Lit from the upper left.
    const float fromLight = length(fromCentre - Point{-0.06f, -0.07f}) / (1.3f * kBall);
    const float shade = 1.0f - 0.25f * std::clamp(fromLight, 0.0f, 1.0f) * std::clamp(fromLight, 0.0f, 1.0f);
    over(c, ballPattern().dark(p) ? kInk : opaque(shade, shade, shade));
}

Colour sample(Point p, Shape shape) {
    Colour c;
    if (shape == Shape::Maskable) {
        c = kRim;
        p = p * (kRoundel / kMaskableSafeRadius);
    }
    const float r = length(p);
    if (r >= kRoundel) return c;
    over(c, kRim);
    if (r >= kGoldRing) return c;
    over(c, kGold);
    if (r >= kPitch) return c;
    paintPitch(c, p);
    paintBall(c, p);
    return c;
}

std::uint8_t toByte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> paint(int size, Shape shape) {
    if (size < kSmallestSize || size > kLargestSize) return {};
    // Small icons get more samples a pixel: their edges are most of what is seen.
    const int samples = size <= 64 ? 6 : 4;
    const float weight = 1.0f / static_cast<float>(samples * samples);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const Point p{
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(samples)) /
                                static_cast<float>(size) -
                            0.5f,
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(samples)) /
                                static_cast<float>(size) -
                            0.5f};
                    const Colour c = sample(p, shape);
                    sum.r += c.r * weight;
                    sum.g += c.g * weight;
                    sum.b += c.b * weight;
                    sum.a += c.a * weight;
                }
            }
            std::uint8_t* out =
                rgba.data() +
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            const float alpha = std::min(sum.a, 1.0f);
            const float unpremultiply = alpha > 0.0f ? 1.0f / alpha : 0.0f;
            out[0] = toByte(sum.r * unpremultiply);
            out[1] = toByte(sum.g * unpremultiply);
            out[2] = toByte(sum.b * unpremultiply);
            out[3] = toByte(alpha);
        }
    }
    return rgba;
}

}  // namespace zintaro::icon
