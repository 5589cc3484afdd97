// The rewarded video's picture: a short advert of the game itself, seen from above. Two team-mates run
// up the pitch in three lanes, shift together and pass the ball at every step while defenders come down
// the lane they leave free; the stands roll by on either side, and each loop ends on the game's mark.
#include <cmath>

#include "art/art.h"

namespace zintaro::art {

namespace {

using Shape = engine::presentation::PictureShape;
using Shapes = std::vector<Shape>;

constexpr float kAspect = 16.0f / 9.0f;  // the picture's width over its height
constexpr float kStep = 1.4f;            // seconds from one tap to the next
constexpr int kSteps = 6;                // steps a loop
constexpr float kMarkSeconds = 1.4f;     // the game's mark at the end of each loop
constexpr float kRunnersAt = 0.22f;      // how far up the picture the pair runs
constexpr float kScroll = 0.6f;          // picture heights a second
constexpr float kLanes[3] = {0.3f, 0.5f, 0.7f};
// The pair's lanes at each step: spread, closed up on the left, on the right, ...
constexpr int kFormations[kSteps][2] = {{0, 2}, {0, 1}, {1, 2}, {0, 2}, {1, 2}, {0, 1}};

void box(Shapes& out, float x, float y, float w, float h, float r, float g, float b, float radius = 0.0f,
         float a = 1.0f) {
    out.push_back({x, y, w, h, r, g, b, a, radius});
}

// A disc `d` picture heights across, centred at (x, y).
void disc(Shapes& out, float x, float y, float d, float r, float g, float b) {
    const float w = d / kAspect;
    box(out, x - 0.5f * w, y - 0.5f * d, w, d, r, g, b, 0.5f * d);
}

float wrap(float v, float period) { return v - std::floor(v / period) * period; }
float smooth(float u) {
    u = std::fmin(std::fmax(u, 0.0f), 1.0f);
    return u * u * (3.0f - 2.0f * u);
}

void stands(Shapes& out, float t) {
    for (const float x : {0.0f, 0.88f}) {
        box(out, x, 0.0f, 0.12f, 1.0f, 0.28f, 0.3f, 0.36f);
        // Spectators in rows that roll down as the pair runs on.
        const float roll = wrap(t * kScroll, 0.1f);
        for (int row = -1; row < 11; ++row)
            for (int seat = 0; seat < 3; ++seat) {
                // From the row under the screen's edge (-1) up: the index never goes below nought.
                const int who = ((row + 1) * 7 + seat * 3 + (x > 0.5f ? 5 : 0)) % 5;
                const float shade[5][3] = {{0.9f, 0.2f, 0.2f},
                                           {0.2f, 0.35f, 0.9f},
                                           {0.95f, 0.85f, 0.3f},
                                           {0.9f, 0.9f, 0.92f},
                                           {0.3f, 0.7f, 0.35f}};
                box(out, x + 0.012f + 0.036f * static_cast<float>(seat), 0.1f * static_cast<float>(row) - roll + 0.02f,
                    0.022f, 0.05f, shade[who][0], shade[who][1], shade[who][2], 0.02f);
            }
    }
}

void pitch(Shapes& out, float t) {
    box(out, 0.12f, 0.0f, 0.76f, 1.0f, 0.2f, 0.58f, 0.27f);
    const float roll = wrap(t * kScroll, 0.4f);
    for (int band = 0; band < 4; ++band)
        box(out, 0.12f, 0.4f * static_cast<float>(band) - roll, 0.76f, 0.2f, 0.24f, 0.65f, 0.31f);
    for (const float x : {0.125f, 0.869f}) box(out, x, 0.0f, 0.006f, 1.0f, 1.0f, 1.0f, 1.0f);
    // The lanes, marked by dashes that roll down with the grass.
    const float dash = wrap(t * kScroll, 0.16f);
    for (const float x : {0.4f, 0.6f})
        for (int d = -1; d < 7; ++d)
            box(out, x - 0.002f, 0.16f * static_cast<float>(d) - dash, 0.004f, 0.08f, 1.0f, 1.0f, 1.0f, 0.0f, 0.6f);
}

void defenders(Shapes& out, float t) {
    for (int k = 0; k < kSteps; ++k) {
        const int free = 3 - kFormations[k][0] - kFormations[k][1];
        const float arrives = (static_cast<float>(k) + 0.9f) * kStep;
        const float y = kRunnersAt + (arrives - t) * kScroll;
        if (y < -0.1f || y > 1.1f) continue;
        disc(out, kLanes[free], y, 0.12f, 0.67f, 0.86f, 0.16f);
        disc(out, kLanes[free], y, 0.09f, 0.2f, 0.2f, 0.23f);
    }
}

void pairAndBall(Shapes& out, float t) {
    const int k = static_cast<int>(t / kStep) % kSteps;
    const int before = (k + kSteps - 1) % kSteps;
    const float into = t - static_cast<float>(static_cast<int>(t / kStep)) * kStep;
    const float shift = smooth(into / 0.25f);
    float x[2];
    for (int side = 0; side < 2; ++side)
        x[side] = kLanes[kFormations[before][side]] +
                  (kLanes[kFormations[k][side]] - kLanes[kFormations[before][side]]) * shift;
    const float colours[2][3] = {{0.86f, 0.16f, 0.16f}, {0.16f, 0.32f, 0.86f}};
    for (int side = 0; side < 2; ++side) {
        disc(out, x[side], kRunnersAt, 0.13f, colours[side][0], colours[side][1], colours[side][2]);
        disc(out, x[side], kRunnersAt + 0.01f, 0.06f, 0.36f, 0.22f, 0.14f);  // the head, seen from above
    }
    // Each tap passes the ball across, to the other runner.
    const int to = k % 2, from = 1 - to;
    const float travel = smooth(into / 0.35f);
    const float bx = x[from] + (x[to] - x[from]) * travel;
    const float by = kRunnersAt + 0.07f + 0.05f * std::sin(travel * 3.14159f);
    disc(out, bx, by, 0.055f, 0.98f, 0.98f, 0.98f);
    disc(out, bx, by, 0.022f, 0.1f, 0.1f, 0.12f);
}

// The game's mark: a yellow Z over the ball, on the pitch's dark green.
void mark(Shapes& out, float shown) {
    const float a = smooth(shown / 0.3f);
    box(out, 0.0f, 0.0f, 1.0f, 1.0f, 0.05f, 0.2f, 0.1f, 0.0f, 0.9f * a);
    const float y = 0.6f, size = 0.3f, w = size / kAspect, x = 0.5f - 0.5f * w, bar = 0.06f;
    box(out, x, y + size - bar, w, bar, 0.98f, 0.82f, 0.2f, 0.02f, a);
    box(out, x, y, w, bar, 0.98f, 0.82f, 0.2f, 0.02f, a);
    for (int i = 0; i < 5; ++i) {
        const float u = (static_cast<float>(i) + 0.5f) / 5.0f;
        box(out, x + w * (1.0f - u) - 0.5f * bar / kAspect, y + bar + (size - 3.0f * bar) * u, bar / kAspect * 1.4f,
            bar, 0.98f, 0.82f, 0.2f, 0.02f, a);
    }
    disc(out, 0.5f, 0.36f, 0.14f, 0.98f, 0.98f, 0.98f);
    disc(out, 0.5f, 0.36f, 0.05f, 0.1f, 0.1f, 0.12f);
}

}  // namespace

void videoPicture(float seconds, bool reducedMotion, std::vector<engine::presentation::PictureShape>& shapes) {
    // With less motion the picture stands on the pair in full stride.
    const float loop = static_cast<float>(kSteps) * kStep + kMarkSeconds;
    const float t = reducedMotion ? 0.5f : wrap(seconds, loop);
    const float run = std::fmin(t, static_cast<float>(kSteps) * kStep - 0.001f);
    stands(shapes, run);
    pitch(shapes, run);
    defenders(shapes, run);
    pairAndBall(shapes, run);
    if (t > run + 0.01f) mark(shapes, t - run);
}

}  // namespace zintaro::art
