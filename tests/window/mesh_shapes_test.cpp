// The built shapes: closed where they should be, wound outward, with unit normals, at the documented sizes,
// at every segment count the renderer uses; and the segments a round shape's size on the screen needs.
#include "platform/window/mesh_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using engine::Mesh;
using engine::Vec3;
namespace shapes = engine::shapes;

// Builds each shape and measures the vertices and triangles that come back, drawing nothing. A
// ShapeCase pairs a shape with the box it must fill, and the parameterised test takes it from the
// full segment count down through the coarser ones, carrying the last triangle count along to see
// it fall. RoundDetail then checks which count a radius in pixels picks. Both lean on outlineStray
// for how far a polygon may miss its circle.
struct ShapeCase {
    Mesh mesh;
    Vec3 low, high;  // bounding box
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// The widest gap between a circle of radius 0.5 and a polygon with its corners on it, at the
// middle of a side: 0.067 for six segments, 0.024 for ten.
float outlineStray(int segments) {
    return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> / static_cast<float>(segments)));
}

TEST_P(ShapeTest, TrianglesFaceTheirNormalsAndTheBoundsAreTheDocumentedSize) {
    const ShapeCase& c = GetParam();
    std::vector<int> counts = {shapes::kSegments};
    // Shapes that are not round are built at kSegments alone. The coarser counts must be listed
    // from finer to coarser, because the triangle check below compares neighbours.
    if (shapes::isRound(c.mesh))
        counts.insert(counts.end(), shapes::kCoarserSegments.begin(), shapes::kCoarserSegments.end());
    std::size_t finerTriangles = 0;
    for (const int segments : counts) {
        SCOPED_TRACE(std::string(engine::meshName(c.mesh)) + " at " + std::to_string(segments) + " segments");
        const shapes::MeshData m = shapes::build(c.mesh, segments);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        Vec3 low(1e9f), high(-1e9f);
        for (const shapes::Vertex& v : m.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        // A polygon round the axis reaches the circle at its corners only.
        const float slack = (shapes::isRound(c.mesh) ? outlineStray(segments) : 0.0f) + 1e-4f;
        // With ten segments and a corner on x, the corners nearest z stand 18 degrees off it and
        // reach 0.5 * cos 18° = 0.476, short by exactly outlineStray(10).
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(low[k], c.low[k], slack) << "axis " << k;
            EXPECT_NEAR(high[k], c.high[k], slack) << "axis " << k;
        }
        int degenerate = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            // Fatal, and ahead of the reads below, which would run past the vector on a bad index.
            ASSERT_LT(std::max({m.indices[i], m.indices[i + 1], m.indices[i + 2]}), m.vertices.size());
            const shapes::Vertex& a = m.vertices[m.indices[i]];
            const shapes::Vertex& b = m.vertices[m.indices[i + 1]];
            const shapes::Vertex& d = m.vertices[m.indices[i + 2]];
            // Points to the side from which a, b, d run counter-clockwise; its length is twice the
            // triangle's area.
            const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(face) < 1e-7f) {
                ++degenerate;  // the slivers at a pole
                continue;
            }
            const Vec3 averageNormal = a.normal + b.normal + d.normal;
            ASSERT_GT(glm::dot(face, averageNormal), 0.0f) << "triangle " << i / 3 << " winds inward";
        }
        // Slivers skip the winding check, so a mesh made mostly of them would otherwise pass.
        EXPECT_LE(degenerate * 2, static_cast<int>(m.indices.size() / 3));
        // Coarser is cheaper, or there is no point drawing it.
        if (finerTriangles) { EXPECT_LT(m.indices.size() / 3, finerTriangles); }
        finerTriangles = m.indices.size() / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{Mesh::Box, Vec3(-0.5f), Vec3(0.5f)},
                                           ShapeCase{Mesh::Sphere, Vec3(-0.5f), Vec3(0.5f)},
                                           ShapeCase{Mesh::Cylinder, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
                                           ShapeCase{Mesh::Capsule, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
                                           ShapeCase{Mesh::Cone, Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, 0.5f, 0.5f)},
                                           ShapeCase{Mesh::Plane, Vec3(-5, 0, -5), Vec3(5, 0, 5)}),
                         [](const auto& test) { return std::string(engine::meshName(test.param.mesh)); });

TEST(RoundDetail, TheFewestSegmentsWhoseOutlineStaysWithinAQuarterPixel) {
    struct Case {
        float radiusPixels;
        int segments;
    };
    // A far defender's hand, a runner's hand, a runner's head, a figure up close.
    const Case cases[] = {{0.0f, 6}, {1.5f, 6}, {3.5f, 10}, {8.0f, 14}, {12.0f, 20}, {300.0f, 20}};
    for (const Case& c : cases) {
        const int segments = shapes::segmentsFor(c.radiusPixels);
        EXPECT_EQ(segments, c.segments) << c.radiusPixels << " pixels";
        // The full count is exempt, having nothing finer to turn to: at 300 pixels, 20 segments
        // stray about 3.7 pixels. At 8 pixels, 14 segments stray 0.20; at 12 they would stray
        // 0.30, hence 20.
        if (segments != shapes::kSegments) {
            EXPECT_LE(2.0f * c.radiusPixels * outlineStray(segments), shapes::kOutlineError)
                << c.radiusPixels << " pixels";
        }
    }
    // Never coarser for a larger shape.
    int previous = 0;
    for (float radius = 0.0f; radius < 40.0f; radius += 0.25f) {
        const int segments = shapes::segmentsFor(radius);
        EXPECT_GE(segments, previous) << radius << " pixels";
        previous = segments;
    }
}

TEST(ShadowDisc, FacesUp) {
    const shapes::MeshData m = shapes::disc();
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        // An upward y means the corners run counter-clockwise seen from above.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

}  // namespace
