// The shapes the renderer draws, built in code as triangle lists with normals and texture coordinates.
//
// Sizes follow the usual game-engine primitives, so that scenes can be laid out with familiar scales:
// box 1 x 1 x 1 and sphere of diameter 1, both centred; cylinder and capsule of diameter 1 and height 2,
// centred, along y; cone of base diameter 1 and height 1, base at y = -0.5, tip at y = +0.5; plane 10 x 10
// on x and z facing +y, u across x and v along z (one texture repeat over the plane).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"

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

MeshData build(Mesh mesh);
// A flat disc facing +y of radius 0.5 (blob shadows).
MeshData disc();

}  // namespace engine::shapes
