// The shapes the renderer draws, built in code as triangle lists with normals and texture coordinates.
//
// Sizes follow the usual game-engine primitives, so that scenes can be laid out with familiar scales:
// box 1 x 1 x 1 and sphere of diameter 1, both centred; cylinder and capsule of diameter 1 and height 2,
// centred, along y; cone of base diameter 1 and height 1, base at y = -0.5, tip at y = +0.5; plane 10 x 10
// on x and z facing +y, u across x and v along z (one texture repeat over the plane).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/render.h"

namespace engine::shapes {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// Triangles wind counter-clockwise seen from outside in a right-handed frame: for each triangle
// (a, b, c), (b - a) x (c - a) points out of the shape.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Round shapes go `segments` times around (rows along them follow); boxes and planes take no notice.
constexpr int kSegments = 20;  // enough for round looks close up at phone sizes
MeshData build(Mesh mesh, int segments = kSegments);
// A flat disc facing +y of radius 0.5 (blob shadows).
MeshData disc();

// Sphere, cylinder, cone and capsule: the shapes whose outline follows the segments.
bool isRound(Mesh mesh);
// The round shapes come also at these coarser segment counts, for copies small on the screen: a hand
// a few pixels wide needs no 560 triangles.
constexpr std::array<int, 3> kCoarserSegments = {14, 10, 6};
// How far (pixels) a coarser outline may stray from the circle it stands for.
constexpr float kOutlineError = 0.25f;
// The fewest segments (kSegments or one of kCoarserSegments) for a round shape whose radius covers
// radiusPixels on the screen.
int segmentsFor(float radiusPixels);

}  // namespace engine::shapes
