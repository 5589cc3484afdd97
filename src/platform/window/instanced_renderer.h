// Drawing InstancedMesh components: each in one draw call, its copies placed, bobbed and scrolled by the
// vertex shader from a buffer uploaded only when the copies change.
#pragma once

#include "platform/window/gl.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render.h"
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

    bool create();
    // Program and frame uniforms; seconds is the unscaled time the copies bob by.
    void begin(const glm::mat4& viewProjection, const lighting::FrameLight& light, float seconds);
    void draw(const InstancedMesh& copies, const MeshBuffers& mesh, GLuint texture);
    // Drops the buffers of components not drawn for a while.
    void forgetUnseen(std::int64_t frame);

private:
    struct Batch {
        GLuint vertexArray = 0, instanceBuffer = 0;
        int version = -1;
        std::size_t uploaded = static_cast<std::size_t>(-1);
        GLuint meshVertexBuffer = 0;
        std::int64_t lastFrame = 0;
    };
    void upload(Batch& batch, const InstancedMesh& copies, const MeshBuffers& mesh);
    static void release(Batch& batch);

    GLuint program_ = 0;
    struct {
        GLint model, normalMatrix, turn, viewProjection, time, bob, scroll, tiles, color, texture, textured, unlit, columns;
    } at_{};
    lighting::Uniforms light_;
    std::unordered_map<std::uint64_t, Batch> batches_;
    std::vector<float> packed_;
    std::int64_t frame_ = 0;
};

}  // namespace engine
