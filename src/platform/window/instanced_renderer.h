// Drawing InstancedMesh components: each in one draw call, its copies placed, bobbed and scrolled by the
// vertex shader from a buffer uploaded only when the copies change.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/render.h"
#include "platform/window/gl.h"
#include "platform/window/scene_lighting.h"

namespace engine {

class InstancedRenderer {
public:
    // A primitive mesh's buffers, owned by the scene renderer.
    struct MeshBuffers {
        GLuint vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    InstancedRenderer() = default;
    ~InstancedRenderer();
    InstancedRenderer(const InstancedRenderer&) = delete;
    InstancedRenderer& operator=(const InstancedRenderer&) = delete;

    // The programs are built at their kind's first draw; `white` is the texture of copies without one.
    void create(GLuint white) { white_ = white; }
    // The frame's view, light and time (unscaled seconds, which the copies bob by).
    void begin(const glm::mat4& viewProjection, const lighting::FrameLight& light, float seconds);
    // `texture`: the material's, 0 for none.
    void draw(const InstancedMesh& copies, const MeshBuffers& mesh, GLuint texture);
    // Each kind of draw has a program that does only its own work per pixel: a texture tile (under plain
    // copies one white texel, read without filtering), or a grid of hopping figures.
    enum class Kind { Textured, Figures };
    // Builds the kind's program and draws with it, in the state of its real draws (`texture` 0: a plain
    // copy's), one copy of the mesh with size nought, which covers no pixel: the GL driver then has made
    // what a first draw of that kind needs (SceneRenderer::prepareAhead).
    void prime(Kind kind, const MeshBuffers& mesh, GLuint texture);
    // Builds the programs of every kind not built yet; whether all of them are.
    bool buildAll();
    bool allBuilt() const;
    // Drops the buffers of components not drawn for a while.
    void forgetUnseen(std::int64_t frame);

private:
    struct Program {
        GLuint program = 0;
        bool failed = false;
        std::int64_t frameSet = -1;
        struct {
            GLint model, normalMatrix, turn, viewProjection, time, bob, scroll, faceTravel, tiles, color, texture,
                unlit, grid, figureSize;
        } at{};
        lighting::Uniforms light;
    };
    struct Batch {
        GLuint vertexArray = 0, instanceBuffer = 0;
        int version = -1;
        std::size_t uploaded = static_cast<std::size_t>(-1);
        GLuint meshVertexBuffer = 0;
        std::int64_t lastFrame = 0;
    };
    // The kind's program, built at its first call; null when it does not build.
    Program* built(Kind kind);
    const Program* use(Kind kind);
    GLuint figureSampler();
    GLuint plainSampler();
    void upload(Batch& batch, const InstancedMesh& copies, const MeshBuffers& mesh);
    void upload(Batch& batch, const std::vector<InstancedMesh::Instance>& copies, const MeshBuffers& mesh);
    static void release(Batch& batch);

    std::array<Program, 2> programs_{};
    GLuint current_ = 0;
    GLuint figureSampler_ = 0, plainSampler_ = 0;
    GLuint white_ = 0;
    glm::mat4 viewProjection_{1.0f};
    lighting::FrameLight light_;
    float seconds_ = 0.0f;
    std::unordered_map<std::uint64_t, Batch> batches_;
    std::vector<float> packed_;
    std::int64_t frame_ = 0;
};

}  // namespace engine
