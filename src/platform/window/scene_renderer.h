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

#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/presentation.h"
#include "platform/window/figure_pose.h"
#include "platform/window/mesh_shapes.h"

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
    // A bit of a burst, and a trail's point, in world space.
    struct Spark {
        Vec3 position, velocity;
        float age, lifetime;
        bool darker;
    };
    struct TrailPoint {
        Vec3 position;
        float age;
    };
    struct LiveTrail {
        effects::Trail asked;
        std::array<TrailPoint, 24> points{};
        std::size_t count = 0;
    };
    struct Sun {
        Vec3 towardLight{0.3f, 0.8f, -0.5f};
        Vec3 color{1.0f};
        Vec3 ambient{0.45f, 0.5f, 0.55f};
    };
    struct Deferred {
        glm::mat4 model;
        Mesh mesh;
        const Material* material;
    };

    GpuMesh upload(const shapes::MeshData& data, bool dynamic);
    GLuint textureFor(const std::string& name);
    Remembered& remember(const GameObject& object);
    void forgetUnseen();
    void setFrameUniforms(const glm::mat4& viewProjection, const Vec3& eye, const Sun& sun, const Vec3& fogColor, float fogEnd);
    void drawMesh(Mesh mesh, const glm::mat4& model, const Color& color, GLuint texture, Vec2 uvOffset, Vec2 uvScale,
                  bool unlit, int mode = 0);
    void drawMeshRenderer(const MeshRenderer& renderer, const glm::mat4& model);
    void drawFigure(const Figure& figure, float deltaTime);
    void drawShadow(Vec3 at, float radius, float strength, float groundY);
    void updateAndDrawParticles(const ParticleSystem& system, float deltaTime, const Vec3& eye);
    void drawSky(const glm::mat4& viewProjection, const Vec3& eye, const Color& background);
    // Bursts and trails (platform/effects.h), drawn with the streaks' buffers.
    void updateAndDrawEffects(float deltaTime, const Vec3& eye);
    void drawStreakBuffer(const Color& color);

    GLuint litProgram_ = 0, skyProgram_ = 0;
    struct {
        GLint model, viewProjection, normalMatrix, uvOffset, uvScale, color, texture, textured, unlit, mode;
        GLint sunDirection, sunColor, ambient, eye, fogColor, fog;
    } lit_{};
    struct {
        GLint inverseViewProjection, eye, zenith, horizon;
    } sky_{};
    std::array<GpuMesh, 6> meshes_{};
    GpuMesh disc_{};
    GpuMesh streaks_{};
    GLuint skyVertexArray_ = 0;
    std::unordered_map<std::string, GLuint> textures_;
    // Textures still being painted off the main thread, by name.
    std::unordered_map<std::string, std::future<presentation::Texture>> painting_;
    std::unordered_map<std::uint64_t, Remembered> remembered_;
    std::vector<figure::FigurePart> parts_;
    // A figure's face and number show while kFigureMarkSize units (two thirds of an eye's height) are
    // at least a pixel on the screen: at distances up to figureMarkReach_ * kFigureMarkSize from the eye,
    // figureMarkReach_ being the pixels one unit covers at a distance of one.
    static constexpr float kFigureMarkSize = 0.028f;
    float figureMarkReach_ = 0.0f;
    Vec3 eye_{0.0f};
    std::vector<shapes::Vertex> streakVertices_;
    std::vector<std::uint32_t> streakIndices_;
    std::vector<Deferred> transparent_;
    static constexpr std::size_t kMaxSparks = 256;
    std::vector<Spark> sparks_;
    Color burstColor_{1.0f}, burstAccent_{1.0f};
    std::array<LiveTrail, effects::kQueued> trails_{};
    std::uint32_t randomState_ = 0x2545f491u;
    std::int64_t frame_ = 0;
};

}  // namespace engine
