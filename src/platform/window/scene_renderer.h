// The 3D view: sky, lit meshes with their materials, posed figures, blob shadows, fog and speed lines,
// seen from the first active camera.
#pragma once

#include "platform/window/gl.h"

#include <array>
#include <cstdint>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/presentation.h"
#include "platform/window/figure_pose.h"
#include "platform/window/instanced_renderer.h"
#include "platform/window/mesh_shapes.h"
#include "platform/window/scene_lighting.h"

namespace engine {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False (with a log line) when the shaders cannot be built.
    bool create();
    // Draws into the bound framebuffer of the given pixel size.
    void draw(const World& world, int width, int height);

private:
    struct GpuMesh {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct Particle {
        Vec3 position;
        float age, lifetime;
    };
    // What the renderer remembers about an object between frames, by its handle.
    struct Remembered {
        std::int64_t lastFrame = 0;
        Vec3 lastPosition{0.0f};
        Quat spin = identityRotation();
        figure::Pose pose = figure::Pose::Idle;
        float poseTime = 0.0f;
        float cycleTime = 0.0f;
        std::vector<Particle> particles;
        float emissionDebt = 0.0f;
    };
    struct SkyLook {
        Vec3 zenith{0.4f, 0.6f, 0.8f}, horizon{0.7f, 0.8f, 0.9f}, clouds{1.0f};
        float cloudCover = 0.0f, cloudDrift = 0.0f, stars = 0.0f;
    };
    // Scenery takes no rim light (and skips its cost); figures take it in full.
    static constexpr float kSceneryRim = 0.0f;
    struct Deferred {
        glm::mat4 model;
        Mesh mesh;
        const Material* material;
    };

    GpuMesh upload(const shapes::MeshData& data, bool dynamic);
    GLuint textureFor(const std::string& name);
    Remembered& remember(const GameObject& object);
    void forgetUnseen();
    void setFrameUniforms(const glm::mat4& viewProjection, const lighting::FrameLight& light);
    void setRimStrength(float strength);
    void drawMesh(Mesh mesh, const glm::mat4& model, const Color& color, GLuint texture, Vec2 uvOffset, Vec2 uvScale,
                  bool unlit, int mode = 0);
    void drawMeshRenderer(const MeshRenderer& renderer, const glm::mat4& model);
    void drawFigure(const Figure& figure, float deltaTime);
    void drawShadow(Vec3 at, float radius, float strength, float groundY);
    void updateAndDrawParticles(const ParticleSystem& system, float deltaTime, const Vec3& eye);
    void drawSky(const glm::mat4& viewProjection, const Vec3& eye, const SkyLook& look);

    GLuint litProgram_ = 0, skyProgram_ = 0;
    struct {
        GLint model, viewProjection, normalMatrix, uvOffset, uvScale, color, texture, textured, unlit, mode;
    } lit_{};
    lighting::Uniforms litLight_;
    float rimStrength_ = -1.0f;
    struct {
        GLint inverseViewProjection, eye, zenith, horizon, cloudColor, clouds;
    } sky_{};
    InstancedRenderer instanced_;
    std::vector<const InstancedMesh*> instancedQueue_;
    float anisotropy_ = 1.0f;
    float seconds_ = 0.0f;  // unscaled, for the sky and the copies' movement
    std::array<GpuMesh, 6> meshes_{};
    GpuMesh disc_{};
    GpuMesh streaks_{};
    GLuint skyVertexArray_ = 0;
    std::unordered_map<std::string, GLuint> textures_;
    // Textures still being painted off the main thread, by name.
    std::unordered_map<std::string, std::future<presentation::Texture>> painting_;
    std::unordered_map<std::uint64_t, Remembered> remembered_;
    std::vector<figure::FigurePart> parts_;
    // A figure's face and number show while their smallest marks (kFigureMarkSize units) are at least
    // a pixel tall: at distances up to figureMarkReach_ * kFigureMarkSize from the eye.
    static constexpr float kFigureMarkSize = 0.04f;
    float figureMarkReach_ = 0.0f;
    Vec3 eye_{0.0f};
    std::vector<shapes::Vertex> streakVertices_;
    std::vector<std::uint32_t> streakIndices_;
    std::vector<Deferred> transparent_;
    std::uint32_t randomState_ = 0x2545f491u;
    std::int64_t frame_ = 0;
};

}  // namespace engine
