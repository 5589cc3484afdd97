// Lit draws gathered into instanced batches: every copy of a mesh (a figure's parts, cones, boards,
// shadows) is queued with its placement and colour, and each run of copies that share a program, rim,
// winding, mesh and texture goes to the GL in one call.
#include <algorithm>

#include "platform/window/scene_renderer.h"

namespace engine {

namespace {

glm::mat3 normalMatrix(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

// From the high bits down: what is costliest to change first (the program: 3 bits), the rim (1), the
// texture (20), the mesh (5), the winding (1); the low 32 bits keep the order the copies came in.
constexpr int kKindShift = 61, kRimShift = 60, kTextureShift = 40, kMeshShift = 33, kMirroredShift = 32;
constexpr std::uint64_t kTextureMask = 0xfffff, kMeshMask = 0x1f;

std::uint64_t batchKey(std::size_t kind, bool rim, GLuint texture, std::size_t mesh, bool mirrored) {
    return (static_cast<std::uint64_t>(kind) << kKindShift) | (static_cast<std::uint64_t>(rim) << kRimShift) |
           ((static_cast<std::uint64_t>(texture) & kTextureMask) << kTextureShift) |
           ((static_cast<std::uint64_t>(mesh) & kMeshMask) << kMeshShift) |
           (static_cast<std::uint64_t>(mirrored) << kMirroredShift);
}

constexpr std::uint64_t kShared = ~std::uint64_t{0xffffffffu};

}  // namespace

void SceneRenderer::queue(std::size_t mesh, LitKind kind, float rim, const glm::mat4& model, const Color& color,
                          GLuint texture, Vec2 uvOffset, Vec2 uvScale) {
    const bool lit = kind == LitKind::Plain || kind == LitKind::Textured;
    Instance copy{model, lit ? normalMatrix(model) : glm::mat3(1.0f), color, glm::vec4(uvOffset, uvScale)};
    // The view mirrors x (the world is left-handed), which turns every front face clockwise; a mirrored
    // model turns it back.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const auto order = static_cast<std::uint32_t>(queuedInstances_.size());
    queued_.push_back({batchKey(static_cast<std::size_t>(kind), rim > 0.0f, texture, mesh, mirrored) | order, order});
    queuedInstances_.push_back(copy);
}

const SceneRenderer::GpuMesh& SceneRenderer::batchMesh(std::size_t index) const {
    if (index == kDiscMesh) return disc_;
    if (index >= kFirstCoarser && index - kFirstCoarser < coarser_.size()) return coarser_[index - kFirstCoarser];
    return meshes_[std::min(index, meshes_.size() - 1)];
}

std::size_t SceneRenderer::meshForSize(Mesh mesh, const glm::mat4& model) const {
    const auto full = static_cast<std::size_t>(mesh);
    if (!shapes::isRound(mesh)) return full;
    // The outline's radius is across the axis the shape goes round (a sphere's is every way).
    const float across = std::max(glm::length(Vec3(model[0])), glm::length(Vec3(model[2])));
    const float radius = 0.5f * (mesh == Mesh::Sphere ? std::max(across, glm::length(Vec3(model[1]))) : across);
    // Measured from the shape's nearest possible point, so that a long pole passing the eye stays fine.
    const float reach = meshes_[full].radius * std::max(across, glm::length(Vec3(model[1])));
    const float nearest = glm::distance(Vec3(model[3]), eye_) - reach;
    if (nearest <= 0.01f) return full;
    const int segments = shapes::segmentsFor(radius * screenScale_ / nearest);
    for (std::size_t level = 0; level < shapes::kCoarserSegments.size(); ++level)
        if (shapes::kCoarserSegments[level] == segments)
            return kFirstCoarser + level * kRoundMeshes + (full - static_cast<std::size_t>(Mesh::Sphere));
    return full;
}

void SceneRenderer::drawMesh(Mesh mesh, const glm::mat4& model, const Color& color, GLuint texture, Vec2 uvOffset,
                             Vec2 uvScale, bool unlit, float rim) {
    const LitKind kind = unlit ? (texture ? LitKind::TexturedUnlit : LitKind::PlainUnlit)
                               : (texture ? LitKind::Textured : LitKind::Plain);
    queue(meshForSize(mesh, model), kind, unlit ? 0.0f : rim, model, color, texture, uvOffset, uvScale);
}

void SceneRenderer::pointInstances(const GpuMesh& mesh, std::size_t first) {
    // The attributes are read at the offsets of the fields, packed as the shader's 33 floats.
    static_assert(sizeof(Instance) == 33 * sizeof(float));
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(first * sizeof(Instance) + offset); };
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + column * sizeof(glm::vec4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(7 + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uvTransform)));
}

void SceneRenderer::flushQueue(bool keepOrder) {
    if (queued_.empty()) return;
    if (!keepOrder)
        std::sort(queued_.begin(), queued_.end(),
                  [](const QueuedDraw& a, const QueuedDraw& b) { return a.key < b.key; });
    sortedInstances_.clear();
    for (const QueuedDraw& q : queued_) sortedInstances_.push_back(queuedInstances_[q.instance]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sortedInstances_.size() * sizeof(Instance)),
                 sortedInstances_.data(), GL_STREAM_DRAW);
    for (std::size_t first = 0; first < queued_.size();) {
        const std::uint64_t shared = queued_[first].key & kShared;
        std::size_t end = first + 1;
        while (end < queued_.size() && (queued_[end].key & kShared) == shared) ++end;
        const auto kind = static_cast<LitKind>(shared >> kKindShift);
        const bool rim = ((shared >> kRimShift) & 1u) != 0;
        const auto texture = static_cast<GLuint>((shared >> kTextureShift) & kTextureMask);
        const GpuMesh& mesh = batchMesh(static_cast<std::size_t>((shared >> kMeshShift) & kMeshMask));
        const bool mirrored = ((shared >> kMirroredShift) & 1u) != 0;
        if (useLit(kind)) {
            // Figures take the rim light that outlines them against the ground; the scenery (and
            // anything unlit, which shares their program) does not.
            setRim(kind, rim ? 1.0f : 0.0f);
            bindTexture(texture ? texture : white_);
            setFrontFace(mirrored ? GL_CCW : GL_CW);
            pointInstances(mesh, first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(end - first));
            ++drawCalls_;
        }
        first = end;
    }
    queued_.clear();
    queuedInstances_.clear();
}

}  // namespace engine
