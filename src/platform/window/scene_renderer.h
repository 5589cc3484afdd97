// The 3D view: sky, lit meshes with their materials, posed figures, blob shadows, fog and speed lines,
// seen from the first active camera.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/core/world.h"
#include "platform/render/effects.h"
#include "platform/render/presentation.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/window/figure_pose.h"
#include "platform/window/gl.h"
#include "platform/window/instanced_renderer.h"
#include "platform/window/mesh_shapes.h"
#include "platform/window/mip_chain.h"
#include "platform/window/scene_lighting.h"

namespace engine {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False (with a log line) when the shaders cannot be built. `forPrimesOnly`: a renderer that only
    // primes (prime()), on a GL context of its own; it paints no textures.
    bool create(bool forPrimesOnly = false);
    // Draws into the bound framebuffer of the given pixel size.
    void draw(const World& world, int width, int height);
    // Builds the programs of the solid world and the shadows and primes each with a draw that covers no
    // pixel, one after another while worthIt() says so. A software GL makes a set-up routine for a
    // program's pixels at its first draw and keeps none between launches; called while the first frame
    // is drawn by the driver's threads (worthIt: not drawn yet), this does that work beside them instead
    // of in the next frame. Returns how many of its primes it made.
    int prepareAhead(const std::function<bool()>& worthIt);
    // One of prepareAhead's primes, 0 to kPrimes - 1, at once.
    static constexpr std::size_t kPrimes = 5;
    void prime(std::size_t which);
    // The sky's program drawn once over the bound framebuffer, so that the driver makes what the first
    // frame's sky needs.
    void primeSky();
    // Builds every program not built yet (streaks' included); whether all of them are. Once they are, no
    // frame compiles a shader again.
    bool buildPrograms();
    bool programsBuilt() const;
    // Draw calls of the last frame drawn.
    int drawCalls() const { return drawCalls_; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        float radius = 0.0f;  // of the sphere about the mesh's origin that holds all of it
    };
    // The kinds of lit draw. All share one program, told apart by its uLit and uShape uniforms and by a
    // white texture under the plain ones, the shadows and the streaks, so that a software GL compiles one
    // program, and one set-up routine for its pixels, for all of them.
    enum class LitKind { Plain, Textured, PlainUnlit, TexturedUnlit, Shadow, Streak };
    struct LitProgram {
        GLuint program = 0;
        bool failed = false;
        GLint viewProjectionAt = -1, textureAt = -1, litAt = -1, shapeAt = -1;
        lighting::Uniforms light;
        float rim = -1.0f;           // the rim strength it holds
        float lit = -1.0f;           // the uLit it holds
        float shape = -1.0f;         // the uShape it holds: 1 for shadows, 2 for streaks
        std::int64_t frameSet = -1;  // the frame whose view and light it holds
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
        figure::Pose pose = presentation::kStill;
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
    struct SkyLook {
        Vec3 zenith{0.4f, 0.6f, 0.8f}, horizon{0.7f, 0.8f, 0.9f}, clouds{1.0f};
        float cloudCover = 0.0f, cloudDrift = 0.0f, stars = 0.0f;
    };
    struct Deferred {
        glm::mat4 model;
        Mesh mesh;
        const Material* material;
    };
    // One copy of a mesh in a batch, as the lit programs' vertex shader reads it (attributes 3 to 11).
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
        Color color;
        glm::vec4 uvTransform;  // offset in x and y, scale in z and w
    };
    // A queued copy: the key says what its draw must share with others (program, rim, winding, mesh,
    // texture) and, in its low bits, its place in the queue.
    struct QueuedDraw {
        std::uint64_t key;
        std::uint32_t instance;
    };
    struct FrameLighting {
        glm::mat4 viewProjection{1.0f};
        lighting::FrameLight light;
    };

    GpuMesh upload(const shapes::MeshData& data, bool dynamic);
    GLuint textureFor(const std::string& name);
    Remembered& remember(const GameObject& object);
    void forgetUnseen();
    bool buildLit();
    // The GL state of the solid world's draws, and of the see-through ones after it (shadows, transparent
    // materials, streaks); the primes take the same, so the driver makes for them what the draws use.
    static void solidState();
    static void seeThroughState();
    // The lit program in use for the kind, with this frame's view and light; false when it does not build.
    bool useLit(LitKind kind);
    // Scenery takes no rim light (and skips its cost); figures take it in full.
    void setRim(LitKind kind, float strength);
    void useProgram(GLuint program);
    void bindTexture(GLuint texture);
    void setFrontFace(GLenum winding);
    void setFrustum(const glm::mat4& viewProjection);
    // Whether a sphere is at least partly inside the camera's view.
    bool inView(const Vec3& centre, float radius) const;
    bool meshInView(Mesh mesh, const glm::mat4& model) const;
    // The meshes a batch can draw: the primitives by their Mesh value, the shadows' disc, then the round
    // ones (sphere to capsule) at each of the coarser segment counts.
    static constexpr std::size_t kDiscMesh = 6, kFirstCoarser = 7, kRoundMeshes = 4;
    const GpuMesh& batchMesh(std::size_t index) const;
    // The index of `mesh` at the detail its size on the screen needs.
    std::size_t meshForSize(Mesh mesh, const glm::mat4& model) const;
    // Queues a copy of a mesh for the next flush; rim is 0 (scenery) or 1 (figures).
    void queue(std::size_t mesh, LitKind kind, float rim, const glm::mat4& model, const Color& color, GLuint texture,
               Vec2 uvOffset, Vec2 uvScale);
    void drawMesh(Mesh mesh, const glm::mat4& model, const Color& color, GLuint texture, Vec2 uvOffset, Vec2 uvScale,
                  bool unlit, float rim);
    // Draws what is queued, each run of copies that share program, rim, winding, mesh and texture in one
    // instanced call. Solid things go sorted by what they share; see-through ones keep the order they
    // came in (only neighbours that share everything go together).
    void flushQueue(bool keepOrder);
    // Points a mesh's vertex array at the instance buffer, from its `first` copy on.
    void pointInstances(const GpuMesh& mesh, std::size_t first);
    // draw()'s parts, in their order: what the frame has to draw, the view and light it is seen in, the
    // instanced copies, the solid world, (the sky,) the shadows, then everything see-through.
    struct FrameScene {
        const Camera* camera = nullptr;
        const Light* light = nullptr;
        const Sky* sky = nullptr;
        float groundY = 0.0f;
    };
    FrameScene gatherScene(const World& world);
    SkyLook lightFrame(const FrameScene& scene, int width, int height);
    void drawInstanced();
    void drawSolids(float deltaTime);
    void drawShadows(float groundY);
    void drawSeeThrough(float deltaTime);
    // Last: what asks to be shown through, again where something nearer hid it, faintly.
    void drawShownThrough();
    void drawMeshRenderer(const MeshRenderer& renderer, const glm::mat4& model);
    void drawFigure(const Figure& figure, float deltaTime);
    // The share of their own opacity that figures are drawn with (below 1 only while shown through).
    float figureOpacity_ = 1.0f;
    void drawShadow(Vec3 at, float radius, float strength, float groundY);
    void updateAndDrawParticles(const ParticleSystem& system, float deltaTime, const Vec3& eye);
    // `pixels`: the frame's size.
    bool buildSky();
    void drawSky(const glm::mat4& viewProjection, const Vec3& eye, const SkyLook& look, Vec2 pixels);
    // Bursts and trails (platform/render/effects.h), drawn with the streaks' buffers.
    void updateAndDrawEffects(float deltaTime, const Vec3& eye);
    void drawStreakBuffer(const Color& color);

    LitProgram lit_;
    // Bound under the surfaces' plain draws: mipmapped and repeating like the painted textures.
    GLuint white_ = 0;
    GLuint skyProgram_ = 0;
    FrameLighting frameLighting_;
    std::array<glm::vec4, 6> frustum_{};
    // What is bound, so that a draw changes only what differs from the one before.
    GLuint currentProgram_ = 0, boundTexture_ = 0;
    GLenum frontFace_ = 0;
    struct {
        GLint inverseViewProjection, eye, zenith, horizon, cloudColor, clouds, pixels;
    } sky_{};
    InstancedRenderer instanced_;
    std::vector<const InstancedMesh*> instancedQueue_;
    float anisotropy_ = 1.0f;
    float seconds_ = 0.0f;  // unscaled, for the sky and the copies' movement
    std::array<GpuMesh, 6> meshes_{};
    std::array<GpuMesh, shapes::kCoarserSegments.size() * kRoundMeshes> coarser_{};
    GpuMesh disc_{};
    GpuMesh streaks_{};
    GLuint skyVertexArray_ = 0;
    std::unordered_map<std::string, GLuint> textures_;
    // Textures still being painted off the main thread, by name.
    std::unordered_map<std::string, std::future<std::vector<mip_chain::Level>>> painting_;
    std::unordered_map<std::uint64_t, Remembered> remembered_;
    std::vector<figure::FigurePart> parts_;
    // The pixels one unit covers at a distance of one from the eye.
    float screenScale_ = 0.0f;
    // A figure's face and number show while kFigureMarkSize units (two thirds of an eye's height) are
    // at least a pixel on the screen: at distances up to screenScale_ * kFigureMarkSize from the eye.
    static constexpr float kFigureMarkSize = 0.028f;
    Vec3 eye_{0.0f};
    std::vector<shapes::Vertex> streakVertices_;
    std::vector<std::uint32_t> streakIndices_;
    // An active object with something to draw, its components that are enabled (null for none).
    struct Drawable {
        const GameObject* object;
        const MeshRenderer* mesh;
        const Figure* figure;
        const ParticleSystem* particles;
    };
    std::vector<Drawable> drawables_;
    std::vector<Deferred> transparent_;
    std::vector<Instance> queuedInstances_, sortedInstances_;
    std::vector<QueuedDraw> queued_;
    GLuint instanceBuffer_ = 0;
    static constexpr std::size_t kMaxSparks = 256;
    std::vector<Spark> sparks_;
    Color burstColor_{1.0f}, burstAccent_{1.0f};
    std::array<LiveTrail, effects::kQueued> trails_{};
    std::uint32_t randomState_ = 0x2545f491u;
    std::int64_t frame_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
