// Shape building: rings of vertices stitched into quads, capped where the shape needs it.
#include "platform/window/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::shapes {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // a b c d counter-clockwise from outside.
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

std::uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

MeshData box() {
    MeshData m;
    // Each face: its normal and two axes (u, v) with u x v = normal, so the corners wind outward.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const Vec3 c = n * 0.5f;
        const std::uint32_t a = addVertex(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
        const std::uint32_t b = addVertex(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
        const std::uint32_t cc = addVertex(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
        const std::uint32_t d = addVertex(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
        addQuad(m, a, b, cc, d);
    }
    return m;
}

// A surface of revolution around y from a profile of (radius, y, normal radial part, normal y part).
struct ProfilePoint {
    float radius, y, normalRadial, normalY, v;
};

void revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 radial(std::sin(a), 0.0f, std::cos(a));
            Vec3 n = radial * p.normalRadial + Vec3(0, p.normalY, 0);
            if (glm::length(n) > 0.0f) n = glm::normalize(n);
            addVertex(m, radial * p.radius + Vec3(0, p.y, 0), n,
                      {static_cast<float>(s) / static_cast<float>(segments), p.v});
        }
    }
    // Profile runs bottom to top; the angle increases from +z toward +x, which seen from outside
    // runs to the right, so (a, b, d, c) goes round counter-clockwise.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = first + r * ring + s, b = a + 1;
            const std::uint32_t c = a + ring, d = b + ring;
            addQuad(m, a, b, d, c);
        }
    }
}

void cap(MeshData& m, float y, float radius, bool up, int segments) {
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    const std::uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        addVertex(m, {std::sin(a) * radius, y, std::cos(a) * radius}, n,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        if (up)
            m.indices.insert(m.indices.end(), {centre, first + s, first + s + 1});
        else
            m.indices.insert(m.indices.end(), {centre, first + s + 1, first + s});
    }
}

std::vector<ProfilePoint> hemisphere(float centreY, float radius, bool top, int rows) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rows; ++i) {
        // From the equator to the pole (top), or from the pole to the equator (bottom).
        const float t = static_cast<float>(i) / static_cast<float>(rows);
        const float angle = top ? t * kPi * 0.5f : -kPi * 0.5f + t * kPi * 0.5f;
        const float r = std::cos(angle), y = std::sin(angle);
        p.push_back({r * radius, centreY + y * radius, r, y, 0.5f + (centreY + y * radius) * 0.25f});
    }
    return p;
}

// Rows from pole to pole: about as fine along as around (14 at 20 segments), and always an even number,
// so that a ring runs round the equator and the sphere keeps its full width.
MeshData sphere(int segments) {
    MeshData m;
    std::vector<ProfilePoint> p;
    const int rows = 2 * std::max(2, (segments * 7 + 10) / 20);
    for (int i = 0; i <= rows; ++i) {
        const float angle = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rows);
        p.push_back({std::cos(angle) * 0.5f, std::sin(angle) * 0.5f, std::cos(angle), std::sin(angle),
                     static_cast<float>(i) / static_cast<float>(rows)});
    }
    revolve(m, p, segments);
    return m;
}

MeshData cylinder(int segments) {
    MeshData m;
    revolve(m, {{0.5f, -1.0f, 1, 0, 0}, {0.5f, 1.0f, 1, 0, 1}}, segments);
    cap(m, 1.0f, 0.5f, true, segments);
    cap(m, -1.0f, 0.5f, false, segments);
    return m;
}

MeshData cone(int segments) {
    MeshData m;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    const float nr = 1.0f, ny = 0.5f;
    revolve(m, {{0.5f, -0.5f, nr, ny, 0}, {0.0f, 0.5f, nr, ny, 1}}, segments);
    cap(m, -0.5f, 0.5f, false, segments);
    return m;
}

// Each end's rows from the equator to the pole (6 at 20 segments).
MeshData capsule(int segments) {
    MeshData m;
    const int rows = std::max(2, (segments * 3 + 5) / 10);
    std::vector<ProfilePoint> p = hemisphere(-0.5f, 0.5f, false, rows);
    std::vector<ProfilePoint> top = hemisphere(0.5f, 0.5f, true, rows);
    p.insert(p.end(), top.begin(), top.end());
    revolve(m, p, segments);
    return m;
}

MeshData plane() {
    MeshData m;
    const Vec3 n(0, 1, 0);
    const std::uint32_t a = addVertex(m, {-5, 0, -5}, n, {0, 0});
    const std::uint32_t b = addVertex(m, {-5, 0, 5}, n, {0, 1});
    const std::uint32_t c = addVertex(m, {5, 0, 5}, n, {1, 1});
    const std::uint32_t d = addVertex(m, {5, 0, -5}, n, {1, 0});
    addQuad(m, a, b, c, d);
    return m;
}

}  // namespace

MeshData build(Mesh mesh, int segments) {
    segments = std::max(3, segments);
    switch (mesh) {
        case Mesh::Box: return box();
        case Mesh::Sphere: return sphere(segments);
        case Mesh::Cylinder: return cylinder(segments);
        case Mesh::Cone: return cone(segments);
        case Mesh::Capsule: return capsule(segments);
        case Mesh::Plane: return plane();
    }
    return box();
}

bool isRound(Mesh mesh) {
    return mesh == Mesh::Sphere || mesh == Mesh::Cylinder || mesh == Mesh::Cone || mesh == Mesh::Capsule;
}

int segmentsFor(float radiusPixels) {
    // The coarsest whose outline stays within a quarter of a pixel of the true circle: a polygon of n
    // sides inside a circle of radius r strays from it by at most r (1 - cos(pi / n)).
    for (auto it = kCoarserSegments.rbegin(); it != kCoarserSegments.rend(); ++it)
        if (radiusPixels * (1.0f - std::cos(kPi / static_cast<float>(*it))) <= kOutlineError) return *it;
    return kSegments;
}

MeshData disc() {
    MeshData m;
    cap(m, 0.0f, 0.5f, true, kSegments);
    return m;
}

}  // namespace engine::shapes
