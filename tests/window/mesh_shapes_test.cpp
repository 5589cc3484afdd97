// The built shapes: closed where they should be, wound outward, with unit normals, at the documented sizes.
#include <gtest/gtest.h>

#include "platform/window/mesh_shapes.h"

namespace {

using engine::Mesh;
using engine::Vec3;
namespace shapes = engine::shapes;

struct ShapeCase {
    Mesh mesh;
    Vec3 low, high;  // bounding box
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, TrianglesFaceTheirNormalsAndTheBoundsAreTheDocumentedSize) {
    const ShapeCase& c = GetParam();
    const shapes::MeshData m = shapes::build(c.mesh);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    Vec3 low(1e9f), high(-1e9f);
    for (const shapes::Vertex& v : m.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(low[k], c.low[k], 1e-4f) << engine::meshName(c.mesh) << " axis " << k;
        EXPECT_NEAR(high[k], c.high[k], 1e-4f) << engine::meshName(c.mesh) << " axis " << k;
    }
    int degenerate = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const shapes::Vertex& a = m.vertices[m.indices[i]];
        const shapes::Vertex& b = m.vertices[m.indices[i + 1]];
        const shapes::Vertex& d = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        if (glm::length(face) < 1e-7f) {
            ++degenerate;  // the slivers at a pole
            continue;
        }
        const Vec3 averageNormal = a.normal + b.normal + d.normal;
        ASSERT_GT(glm::dot(face, averageNormal), 0.0f)
            << engine::meshName(c.mesh) << " triangle " << i / 3 << " winds inward";
    }
    EXPECT_LE(degenerate * 2, static_cast<int>(m.indices.size() / 3));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{Mesh::Box, Vec3(-0.5f), Vec3(0.5f)},
                                           ShapeCase{Mesh::Sphere, Vec3(-0.5f), Vec3(0.5f)},
                                           ShapeCase{Mesh::Cylinder, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
                                           ShapeCase{Mesh::Capsule, Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f)},
                                           ShapeCase{Mesh::Cone, Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, 0.5f, 0.5f)},
                                           ShapeCase{Mesh::Plane, Vec3(-5, 0, -5), Vec3(5, 0, 5)}),
                         [](const auto& test) { return std::string(engine::meshName(test.param.mesh)); });

TEST(ShadowDisc, FacesUp) {
    const shapes::MeshData m = shapes::disc();
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
}

}  // namespace
