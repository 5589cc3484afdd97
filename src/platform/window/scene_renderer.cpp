// The 3D pass: lit programs for meshes and figures (one for every surface, lit or not, textured or not),
// shadows and streaks, and one for the sky.
#include "platform/window/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>

#include "platform/core/log.h"
#include "platform/core/start_times.h"
#include "platform/render/presentation.h"
#include "platform/window/gl_anisotropy.h"
#include "platform/window/gl_program.h"
#include "platform/window/mip_chain.h"
#include "platform/window/scene_lighting.h"

namespace engine {

namespace {

// Every lit draw is instanced: each copy brings its placement, colour and texture offset and scale as
// attributes, so that many copies draw in one call. The streaks' ready-placed triangles draw with these
// attributes off, as one copy whose values are set for the draw (glVertexAttrib).
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aUvTransform;
flat out vec4 vColor;
uniform mat4 uViewProjection;
uniform float uLit;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec2 vShapeUv;
out vec3 vLight;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * aUvTransform.zw + aUvTransform.xy;
    vColor = aColor;
    // Smooth over a face: worked out at the corners; only the rim needs each pixel. Unlit draws take
    // their colour as it is.
    vLight = uLit > 0.5 ? lightFactor(vNormal) : vec3(1.0);
    vWorld = world.xyz;
    vShapeUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// A surface's colour, times its texture (white under the plain ones), lit by the vertex light and the
// rim light, in the fog. uShape fades a shadow's blob from its centre (1) or a streak along and across (2);
// every other surface (0) keeps its alpha. The light model (lighting::kShading) comes in front of both
// shaders.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec2 vShapeUv;
in vec3 vLight;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform float uShape;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    float blob = 1.0 - smoothstep(0.35, 1.0, length(vShapeUv - vec2(0.5)) * 2.0);
    float streak = vShapeUv.y * (1.0 - abs(vShapeUv.x * 2.0 - 1.0));
    base.a *= uShape < 0.5 ? 1.0 : (uShape < 1.5 ? blob : streak);
    vec3 colour = base.rgb * vLight + rimLight(vNormal, vWorld);
    outColor = vec4(fogged(colour, vWorld), base.a);
}
)";

// One triangle over the whole screen at the far end of the depth range, drawn after the solid world so
// that only the pixels nothing covers take its colour, from the height of the view ray. The far plane's
// point in homogeneous form is linear across the screen, so the corners pass it on whole and each pixel
// makes its ray, far.xyz - eye * far.w, and normalises it; the pixel's place on the screen comes too, for
// the dither that keeps the gradient from banding. A whole vector and a pair, as the UI's and the copies'
// pixels take theirs: a software GL builds a routine per layout of a pixel shader's inputs at each
// launch, and these share one.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec2 uPixels;
out vec4 vFar;
out vec2 vPixel;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vFar = far * sign(far.w);
    vPixel = corner * uPixels;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// A gradient from the horizon up; above it a layer of clouds drifting with time, thinning toward the
// horizon; stars where the sky is dark and clear.
constexpr const char* kSkyFragment = R"(
in vec4 vFar;
in vec2 vPixel;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uCloudColor;
uniform vec3 uClouds;  // cover, drift in metres, stars
layout(location = 0) out vec4 outColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0)), u.x), u.y);
}
void main() {
    vec3 ray = normalize(vFar.xyz - uEye * vFar.w);
    float up = max(ray.y, 0.0);
    vec3 colour = mix(uHorizon, uZenith, smoothstep(0.0, 0.5, up));
    float density = 0.0;
    if (uClouds.x > 0.0 && ray.y > 0.01) {
        // Where the ray meets a layer 400 m up, in units of cloud cells.
        vec2 p = (ray.xz / ray.y) * 400.0 / 260.0 + vec2(uClouds.y / 260.0, 0.0);
        float n = noise(p) * 0.5 + noise(p * 2.1 + 3.7) * 0.3 + noise(p * 4.3 + 9.1) * 0.2;
        density = smoothstep(1.0 - uClouds.x, 1.05 - uClouds.x * 0.6, n) * smoothstep(0.02, 0.18, ray.y);
        // Lit from below near the horizon, darker overhead.
        vec3 cloud = mix(uCloudColor, uCloudColor * 0.6 + uHorizon * 0.3, smoothstep(0.1, 0.6, up));
        colour = mix(colour, cloud, density * 0.85);
    }
    if (uClouds.z > 0.0 && ray.y > 0.0) {
        vec2 cell = floor(ray.xz / (ray.y + 0.35) * 180.0);
        float star = step(0.9965, hash(cell)) * smoothstep(0.15, 0.5, up) * (1.0 - density);
        colour += vec3(star * uClouds.z * (0.5 + 0.5 * hash(cell + 1.3)));
    }
    // Up to half a step of eight bits either way, so the gradient's steps do not show as bands: an
    // interleaved gradient noise, a few multiplications where the hash would take a sine.
    float dither = fract(52.9829189 * fract(dot(floor(vPixel), vec2(0.06711056, 0.00583715))));
    colour += (dither - 0.5) / 255.0;
    outColor = vec4(colour, 1.0);
}
)";

std::uint64_t keyOf(const GameObject& o) {
    const Handle h = o.handle();
    // The world too: a second world's objects (a replayed run) reuse the slots of the first's.
    return ((static_cast<std::uint64_t>(h.generation) ^ (static_cast<std::uint64_t>(h.world) << 24)) << 32) | h.slot;
}

float farthestVertex(const shapes::MeshData& data) {
    float farthest = 0.0f;
    for (const shapes::Vertex& v : data.vertices) farthest = std::max(farthest, glm::length(v.position));
    return farthest;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    auto release = [](GpuMesh& m) {
        if (m.vertexArray) glDeleteVertexArrays(1, &m.vertexArray);
        if (m.vertexBuffer) glDeleteBuffers(1, &m.vertexBuffer);
        if (m.indexBuffer) glDeleteBuffers(1, &m.indexBuffer);
    };
    for (GpuMesh& m : meshes_) release(m);
    for (GpuMesh& m : coarser_) release(m);
    release(disc_);
    release(streaks_);
    for (auto& [name, texture] : textures_)
        if (texture) glDeleteTextures(1, &texture);
    if (skyVertexArray_) glDeleteVertexArrays(1, &skyVertexArray_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (lit_.program) glDeleteProgram(lit_.program);
    if (skyProgram_) glDeleteProgram(skyProgram_);
    if (white_) glDeleteTextures(1, &white_);
}

SceneRenderer::GpuMesh SceneRenderer::upload(const shapes::MeshData& data, bool dynamic) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vertexArray);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(shapes::Vertex)),
                 data.vertices.empty() ? nullptr : data.vertices.data(), dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.empty() ? nullptr : data.indices.data(), dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(shapes::Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(shapes::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(shapes::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(shapes::Vertex, uv)));
    // A batch's copies, one per instance (pointed at the instance buffer before each draw).
    if (!dynamic)
        for (GLuint attribute = 3; attribute <= 11; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribDivisor(attribute, 1);
        }
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.radius = farthestVertex(data);
    return m;
}

bool SceneRenderer::buildSky() {
    if (skyProgram_) return true;
    skyProgram_ = gl::buildProgram("sky", kSkyVertex, kSkyFragment);
    if (!skyProgram_) return false;
    auto sky = [&](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    sky_ = {sky("uInverseViewProjection"),
            sky("uEye"),
            sky("uZenith"),
            sky("uHorizon"),
            sky("uCloudColor"),
            sky("uClouds"),
            sky("uPixels")};
    return true;
}

bool SceneRenderer::create(bool forPrimesOnly) {
    // The other kinds of draw build their programs at their first use, or in prepareAhead, so that the
    // first frame compiles only what it draws; a renderer that only primes builds the sky's for its prime.
    if (!forPrimesOnly) {
        if (!buildSky()) return false;
        start_times::mark("scene-programs");
    }
    // Software rasterisers pay for every extra sample on every pixel of the ground: there the frame wins.
    anisotropy_ = gl::softwareRenderer() ? 1.0f : gl::maxAnisotropy();
    glGenBuffers(1, &instanceBuffer_);
    // Two levels, so that it samples as the painted textures do (a single level would be a variant of its own).
    const std::vector<std::uint8_t> white(2 * 2 * 4, 255);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, gl::kTextureMaxAnisotropy, anisotropy_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    instanced_.create(white_);
    disc_ = upload(shapes::disc(), false);
    glGenVertexArrays(1, &skyVertexArray_);
    // The primes draw copies of a box and discs.
    meshes_[static_cast<std::size_t>(Mesh::Box)] = upload(shapes::build(Mesh::Box), false);
    if (forPrimesOnly) return true;
    for (Mesh mesh : {Mesh::Sphere, Mesh::Cylinder, Mesh::Cone, Mesh::Capsule, Mesh::Plane})
        meshes_[static_cast<std::size_t>(mesh)] = upload(shapes::build(mesh), false);
    for (std::size_t level = 0; level < shapes::kCoarserSegments.size(); ++level)
        for (std::size_t round = 0; round < kRoundMeshes; ++round)
            coarser_[level * kRoundMeshes + round] =
                upload(shapes::build(static_cast<Mesh>(static_cast<std::size_t>(Mesh::Sphere) + round),
                                     shapes::kCoarserSegments[level]),
                       false);
    streaks_ = upload({}, true);
    sparks_.reserve(kMaxSparks);
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: painted up front so the first frames of a run do not stall on them.
    for (const auto& [name, paint] : presentation::current().textures) textureFor(name);
#else
    // Painted beside the first frames, each on a thread of its own with its smaller levels; a texture's
    // first use waits for its pixels.
    for (const auto& [name, paint] : presentation::current().textures)
        if (!name.empty())
            painting_.emplace(name,
                              std::async(std::launch::async, [paint = paint] { return mip_chain::build(paint()); }));
#endif
    start_times::mark("textures-started");
    return true;
}

int SceneRenderer::prepareAhead(const std::function<bool()>& worthIt) {
    int primed = 0;
    for (std::size_t prime = 0; prime < kPrimes && worthIt(); ++prime) {
        this->prime(prime);
        ++primed;
    }
    return primed;
}

void SceneRenderer::prime(std::size_t which) {
    // Each program primed in the state of its real draws (vertex layout, textures, depth and blending),
    // so that what the driver makes for the prime is what those draws use. Every copy has size nought:
    // its triangles are points, and no pixel is drawn. The likeliest to be needed first go first.
    const glm::mat4 nothing = glm::scale(glm::mat4(1.0f), Vec3(0.0f));
    const GpuMesh& box = meshes_[static_cast<std::size_t>(Mesh::Box)];
    const InstancedRenderer::MeshBuffers boxBuffers{box.vertexBuffer, box.indexBuffer, box.indexCount};
    auto lit = [&](LitKind kind) {
        queue(kDiscMesh, kind, 0.0f, nothing, Color(1.0f), 0, Vec2(0.0f), Vec2(1.0f));
        flushQueue(false);
    };
    currentProgram_ = 0;
    boundTexture_ = 0;
    frontFace_ = 0;
    solidState();
    // The surfaces' program first: its pixels take inputs of a layout of their own, whose set-up routine a
    // software GL builds at each launch; the copies' programs share the sky's and the UI's.
    switch (which) {
        case 0: lit(LitKind::PlainUnlit); break;
        case 1: instanced_.prime(InstancedRenderer::Kind::Figures, boxBuffers, white_); break;
        case 2: instanced_.prime(InstancedRenderer::Kind::Textured, boxBuffers, white_); break;
        case 3: instanced_.prime(InstancedRenderer::Kind::Textured, boxBuffers, 0); break;
        default:
            seeThroughState();
            lit(LitKind::Shadow);
            break;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    currentProgram_ = 0;
    boundTexture_ = 0;
    frontFace_ = 0;
}

void SceneRenderer::primeSky() {
    if (!buildSky()) return;
    solidState();
    currentProgram_ = 0;
    drawSky(glm::mat4(1.0f), Vec3(0.0f), SkyLook{}, Vec2(1.0f));
    glBindVertexArray(0);
    currentProgram_ = 0;
}

void SceneRenderer::solidState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::seeThroughState() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

bool SceneRenderer::buildPrograms() {
    const bool lit = buildLit();
    return instanced_.buildAll() && lit && skyProgram_;
}

bool SceneRenderer::programsBuilt() const { return skyProgram_ && instanced_.allBuilt() && lit_.program; }

GLuint SceneRenderer::textureFor(const std::string& name) {
    if (name.empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    const auto& known = presentation::current().textures;
    const auto made = std::find_if(known.begin(), known.end(), [&](const auto& t) { return t.first == name; });
    GLuint texture = 0;
    if (made != known.end()) {
        auto pending = painting_.find(name);
        const std::vector<mip_chain::Level> levels =
            pending != painting_.end() ? pending->second.get() : mip_chain::build(made->second());
        if (pending != painting_.end()) painting_.erase(pending);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        boundTexture_ = texture;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // Every level down to 1 x 1 comes made, so the driver has no mipmaps to make at the first draw.
        for (std::size_t level = 0; level < levels.size(); ++level)
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, levels[level].width, levels[level].height,
                         0, GL_RGBA, GL_UNSIGNED_BYTE, levels[level].rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                        levels.empty() ? 0 : static_cast<GLint>(levels.size() - 1));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // Lines seen at a grazing angle far off along the ground stay sharp where the driver filters anisotropically.
        if (anisotropy_ > 1.0f) glTexParameterf(GL_TEXTURE_2D, gl::kTextureMaxAnisotropy, anisotropy_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Repeating both ways: a material may scroll its texture by its offset.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    } else {
        log::info("renderer: no texture named \"" + name + "\"; its materials show their plain colour");
    }
    textures_.emplace(name, texture);
    return texture;
}

SceneRenderer::Remembered& SceneRenderer::remember(const GameObject& object) {
    Remembered& r = remembered_[keyOf(object)];
    if (r.lastFrame == 0) r.lastPosition = object.position();
    r.lastFrame = frame_;
    return r;
}

void SceneRenderer::forgetUnseen() {
    // Now and then, so that pooled and destroyed objects do not pile up.
    if (frame_ % 300 != 0) return;
    std::erase_if(remembered_, [&](const auto& entry) { return entry.second.lastFrame + 60 < frame_; });
}

bool SceneRenderer::buildLit() {
    LitProgram& p = lit_;
    if (p.program) return true;
    if (p.failed) return false;
    const std::string shading = lighting::kShading;
    p.program = gl::buildProgram("lit", shading + kLitVertex, shading + kLitFragment);
    if (!p.program) {
        p.failed = true;
        return false;
    }
    auto at = [&](const char* name) { return glGetUniformLocation(p.program, name); };
    p.viewProjectionAt = at("uViewProjection");
    p.textureAt = at("uTexture");
    p.litAt = at("uLit");
    p.shapeAt = at("uShape");
    p.light.locate(p.program);
    return true;
}

bool SceneRenderer::useLit(LitKind kind) {
    if (!buildLit()) return false;
    LitProgram& p = lit_;
    if (currentProgram_ != p.program) {
        glUseProgram(p.program);
        currentProgram_ = p.program;
    }
    // The frame's view, light and fog, once per frame.
    if (p.frameSet != frame_) {
        p.frameSet = frame_;
        glUniformMatrix4fv(p.viewProjectionAt, 1, GL_FALSE, &frameLighting_.viewProjection[0][0]);
        p.light.set(frameLighting_.light);
        glUniform1i(p.textureAt, 0);
        glUniform1f(p.light.rimStrength, 0.0f);
        p.rim = 0.0f;
        p.lit = -1.0f;
        p.shape = -1.0f;
    }
    const float lit = kind == LitKind::Plain || kind == LitKind::Textured ? 1.0f : 0.0f;
    if (p.lit != lit) {
        glUniform1f(p.litAt, lit);
        p.lit = lit;
    }
    const float shape = kind == LitKind::Shadow ? 1.0f : kind == LitKind::Streak ? 2.0f : 0.0f;
    if (p.shape != shape) {
        glUniform1f(p.shapeAt, shape);
        p.shape = shape;
    }
    return true;
}

void SceneRenderer::setRim(LitKind kind, float strength) {
    if (!useLit(kind)) return;
    LitProgram& p = lit_;
    if (p.rim == strength) return;
    glUniform1f(p.light.rimStrength, strength);
    p.rim = strength;
}

void SceneRenderer::useProgram(GLuint program) {
    if (currentProgram_ == program) return;
    glUseProgram(program);
    currentProgram_ = program;
}

void SceneRenderer::bindTexture(GLuint texture) {
    if (boundTexture_ == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
}

void SceneRenderer::setFrontFace(GLenum winding) {
    if (frontFace_ == winding) return;
    glFrontFace(winding);
    frontFace_ = winding;
}

void SceneRenderer::setFrustum(const glm::mat4& viewProjection) {
    // Each plane from the rows of the view-projection, normalised so that a distance is in metres.
    const glm::mat4 t = glm::transpose(viewProjection);
    const std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                             t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (std::size_t i = 0; i < planes.size(); ++i) frustum_[i] = planes[i] / glm::length(Vec3(planes[i]));
}

bool SceneRenderer::inView(const Vec3& centre, float radius) const {
    for (const glm::vec4& plane : frustum_)
        if (glm::dot(Vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

bool SceneRenderer::meshInView(Mesh mesh, const glm::mat4& model) const {
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return inView(Vec3(model[3]), meshes_[static_cast<std::size_t>(mesh)].radius * scale);
}

void SceneRenderer::drawMeshRenderer(const MeshRenderer& renderer, const glm::mat4& model) {
    const Material& material = renderer.material;
    GLuint texture = textureFor(material.texture);
    glm::mat4 placed = model;
    if (renderer.mesh == Mesh::Sphere) {
        // A sphere with an animator rolls: with its own movement, and forward while the game clock
        // runs, since the ground moves under it rather than the sphere along the ground.
        const GameObject& o = renderer.object();
        const Animator* animator = o.getInParent<Animator>();
        if (!animator) animator = o.getInChildren<Animator>();
        if (animator) {
            Remembered& r = remember(o);
            const Vec3 position = o.position();
            const Vec3 moved = position - r.lastPosition;
            r.lastPosition = position;
            const float radius = std::max(0.05f, 0.5f * o.lossyScale().x);
            const float forward = time::deltaTimeSinceDrawn() * 8.0f * animator->speed;
            // Rolling along +z turns about +x; along +x about -z (in the mirrored-free world maths).
            const Vec3 axisAngle = Vec3(moved.z / radius + forward, 0.0f, -moved.x / radius);
            const float angle = glm::length(axisAngle);
            if (angle > 1e-5f) r.spin = glm::normalize(glm::angleAxis(angle, axisAngle / angle) * r.spin);
            placed = model * glm::mat4_cast(glm::inverse(o.rotation()) * r.spin * o.rotation());
        }
    }
    if (!meshInView(renderer.mesh, placed)) return;
    if (material.color.a < 0.999f) {
        transparent_.push_back({placed, renderer.mesh, &material});
        return;
    }
    drawMesh(renderer.mesh, placed, material.color, texture, material.textureOffset, material.textureScale,
             material.unlit, 0.0f);
}

void SceneRenderer::drawFigure(const Figure& f, float deltaTime) {
    const GameObject& o = f.object();
    const Animator* animator = o.getInParent<Animator>();
    Remembered& r = remember(o);
    const presentation::Table& table = presentation::current();
    const figure::Pose pose = presentation::choosePose(table.poses, animator);
    const float animated = deltaTime * (animator ? animator->speed : 1.0f);
    if (pose != r.pose) {
        r.pose = pose;
        r.poseTime = 0.0f;
    }
    r.poseTime += animated;
    r.cycleTime += animated;
    const glm::mat4 model = o.localToWorld();
    // Out of sight it only keeps its time. The sphere holds every pose: a figure about 1.8 units tall at
    // height 1, lying full length or with its arms up, reaches at most about 2.1 units from its middle.
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const Vec3 middle(model * glm::vec4(0.0f, 0.9f * f.height, 0.0f, 1.0f));
    if (!inView(middle, 2.1f * std::abs(f.height) * std::max(1.0f, f.build) * scale)) return;
    // Faces and numbers are left off where they would be smaller than a pixel or so, or out of sight.
    const figure::JointAngles angles =
        table.poseAngles ? table.poseAngles(pose, r.poseTime, r.cycleTime) : figure::JointAngles{};
    figure::build(f, angles, parts_, figure::detailFor(f, angles.upright, model, eye_, kFigureMarkSize * screenScale_));
    for (const figure::FigurePart& part : parts_) {
        Color color = part.color;
        color.a *= figureOpacity_;
        drawMesh(part.mesh, model * part.transform, color, 0, Vec2(0.0f), Vec2(1.0f), false, 1.0f);
    }
}

void SceneRenderer::drawShadow(Vec3 at, float radius, float strength, float groundY) {
    const float height = std::max(0.0f, at.y - groundY);
    const float fade = std::clamp(1.0f - height / 4.0f, 0.0f, 1.0f) * strength;
    if (fade <= 0.01f || radius <= 0.0f) return;
    const Vec3 centre(at.x, groundY + 0.02f, at.z);
    if (!inView(centre, radius)) return;
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1.0f), centre), Vec3(radius * 2.0f, 1.0f, radius * 2.0f));
    queue(kDiscMesh, LitKind::Shadow, 0.0f, model, Color(0.0f, 0.0f, 0.0f, 0.45f * fade), 0, Vec2(0.0f), Vec2(1.0f));
}

void SceneRenderer::updateAndDrawParticles(const ParticleSystem& system, float deltaTime, const Vec3& eye) {
    // A system made invisible (the player asked for less motion) emits nothing at all.
    if (system.color.a <= 0.0f) return;
    Remembered& r = remember(system.object());
    auto random01 = [this] {
        randomState_ ^= randomState_ << 13;
        randomState_ ^= randomState_ >> 17;
        randomState_ ^= randomState_ << 5;
        return static_cast<float>(randomState_ & 0xffffff) / static_cast<float>(0x1000000);
    };
    const Vec3 centre = system.object().position();
    const float lifetime = std::max(0.05f, system.lifetime);
    for (Particle& p : r.particles) {
        p.age += deltaTime;
        p.position += system.velocity * deltaTime;
    }
    std::erase_if(r.particles, [](const Particle& p) { return p.age >= p.lifetime; });
    r.emissionDebt += std::max(0.0f, system.emissionRate) * deltaTime;
    const std::size_t cap = 4000;
    while (r.emissionDebt >= 1.0f) {
        r.emissionDebt -= 1.0f;
        if (r.particles.size() >= cap) continue;
        const Vec3 offset((random01() - 0.5f) * system.boxSize.x, (random01() - 0.5f) * system.boxSize.y,
                          (random01() - 0.5f) * system.boxSize.z);
        r.particles.push_back({centre + offset, 0.0f, lifetime * (0.7f + 0.3f * random01())});
    }
    if (r.particles.empty()) return;

    const float speed = glm::length(system.velocity);
    const Vec3 along = speed > 1e-4f ? system.velocity / speed : Vec3(0, 0, -1);
    const float length = std::clamp(speed * 0.06f, 0.2f, 4.0f);
    streakVertices_.clear();
    streakIndices_.clear();
    for (const Particle& p : r.particles) {
        const Vec3 toEye = eye - p.position;
        Vec3 side = glm::cross(along, toEye);
        const float sideLength = glm::length(side);
        side = sideLength > 1e-4f ? side / sideLength * 0.025f : Vec3(0.025f, 0, 0);
        const float life = 1.0f - p.age / p.lifetime;
        const Vec3 head = p.position, tail = p.position - along * length;
        const auto base = static_cast<std::uint32_t>(streakVertices_.size());
        const Vec3 up(0, 1, 0);
        streakVertices_.push_back({tail - side, up, {0.0f, 0.0f}});
        streakVertices_.push_back({tail + side, up, {1.0f, 0.0f}});
        streakVertices_.push_back({head + side, up, {1.0f, life}});
        streakVertices_.push_back({head - side, up, {0.0f, life}});
        streakIndices_.insert(streakIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    drawStreakBuffer(system.color);
}

void SceneRenderer::drawSky(const glm::mat4& viewProjection, const Vec3& eye, const SkyLook& look, Vec2 pixels) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    useProgram(skyProgram_);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
    glUniform3fv(sky_.eye, 1, &eye[0]);
    glUniform3fv(sky_.zenith, 1, &look.zenith[0]);
    glUniform3fv(sky_.horizon, 1, &look.horizon[0]);
    glUniform3fv(sky_.cloudColor, 1, &look.clouds[0]);
    glUniform3f(sky_.clouds, look.cloudCover, look.cloudDrift, look.stars);
    glUniform2f(sky_.pixels, pixels.x, pixels.y);
    // Where the depth is still the cleared far end, nothing solid covers the pixel.
    glDisable(GL_CULL_FACE);  // the winding of the last mesh must not hide the sky
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

SceneRenderer::FrameScene SceneRenderer::gatherScene(const World& world) {
    FrameScene scene;
    float largestGround = 0.0f;
    instancedQueue_.clear();
    // One walk over the world: the frame's camera, light and sky, and the objects with something to draw,
    // in the world's order, for the passes below.
    drawables_.clear();
    for (const auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        Drawable d{o.get(), o->get<MeshRenderer>(), o->get<Figure>(), o->get<ParticleSystem>()};
        if (d.mesh && !d.mesh->enabled) d.mesh = nullptr;
        if (d.figure && !d.figure->enabled) d.figure = nullptr;
        if (d.particles && !d.particles->enabled) d.particles = nullptr;
        if (d.mesh || d.figure || d.particles) drawables_.push_back(d);
        if (!scene.camera)
            if (const Camera* c = o->get<Camera>(); c && c->enabled) scene.camera = c;
        if (!scene.light)
            if (const Light* l = o->get<Light>(); l && l->enabled) scene.light = l;
        if (!scene.sky)
            if (const Sky* k = o->get<Sky>(); k && k->enabled) scene.sky = k;
        if (const InstancedMesh* c = o->get<InstancedMesh>(); c && c->enabled) instancedQueue_.push_back(c);
        // The widest plane is the ground that shadows fall on.
        if (const MeshRenderer* m = d.mesh; m && m->mesh == Mesh::Plane) {
            const Vec3 s = o->lossyScale();
            if (std::abs(s.x * s.z) > largestGround) {
                largestGround = std::abs(s.x * s.z);
                scene.groundY = o->position().y;
            }
        }
    }
    return scene;
}

SceneRenderer::SkyLook SceneRenderer::lightFrame(const FrameScene& scene, int width, int height) {
    const Camera& camera = *scene.camera;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix(aspect);
    const Vec3 eye = camera.eye(aspect);
    screenScale_ =
        static_cast<float>(height) / (2.0f * std::tan(glm::radians(camera.verticalFieldOfView(aspect)) * 0.5f));
    lighting::FrameLight frameLight;
    frameLight.eye = eye;
    if (const Light* light = scene.light) {
        frameLight.towardSun = -glm::normalize(light->object().rotation() * Vec3(0, 0, 1));
        frameLight.sunColor = Vec3(light->color) * light->intensity;
        frameLight.skyAmbient = Vec3(light->ambient);
        frameLight.groundAmbient = Vec3(light->groundAmbient);
        frameLight.rim = Vec3(light->rim);
    }
    seconds_ += time::unscaledDeltaTimeSinceDrawn();
    SkyLook look;
    if (const Sky* sky = scene.sky) {
        look.zenith = Vec3(sky->zenith);
        look.horizon = Vec3(sky->horizon);
        look.clouds = Vec3(sky->clouds);
        look.cloudCover = std::clamp(sky->cloudCover, 0.0f, 1.0f);
        // Wrapped well inside a float's precision; the cloud pattern is far wider than the wrap's jump shows.
        look.cloudDrift = std::fmod(seconds_ * sky->cloudSpeed, 26000.0f);
        look.stars = std::clamp(sky->stars, 0.0f, 1.0f);
    } else {
        look.zenith = Vec3(camera.background) * 0.85f;
        look.horizon = glm::mix(Vec3(camera.background), Vec3(1.0f), 0.5f);
    }
    frameLight.fogColor = scene.sky ? look.horizon : glm::mix(Vec3(camera.background), Vec3(1.0f), 0.5f);
    frameLight.fogEnd = std::min(camera.farClip, 140.0f);
    frameLight.fogStart = frameLight.fogEnd * 0.3f;
    frameLighting_ = {viewProjection, frameLight};
    setFrustum(viewProjection);
    eye_ = eye;
    return look;
}

void SceneRenderer::drawInstanced() {
    if (instancedQueue_.empty()) return;
    instanced_.begin(frameLighting_.viewProjection, frameLighting_.light, seconds_);
    for (const InstancedMesh* c : instancedQueue_) {
        const GpuMesh& m = meshes_[static_cast<std::size_t>(c->mesh)];
        instanced_.draw(*c, {m.vertexBuffer, m.indexBuffer, m.indexCount}, textureFor(c->material.texture));
        ++drawCalls_;
    }
    instancedQueue_.clear();
    // The instanced pass changed the program, texture, winding and vertex array behind the caches.
    glBindVertexArray(0);
    currentProgram_ = 0;
    boundTexture_ = 0;
    frontFace_ = 0;
}

void SceneRenderer::drawSolids(float deltaTime) {
    transparent_.clear();
    for (const Drawable& d : drawables_) {
        if (d.mesh) drawMeshRenderer(*d.mesh, d.object->localToWorld());
        if (d.figure && d.figure->top.a >= 0.999f) drawFigure(*d.figure, deltaTime);
    }
    flushQueue(false);
}

void SceneRenderer::drawShadows(float groundY) {
    for (const Drawable& d : drawables_) {
        const bool meshShadow = d.mesh && d.mesh->castsShadow;
        if (!meshShadow && !d.figure) continue;
        const Vec3 s = d.object->lossyScale();
        const Vec3 p = d.object->position();
        if (meshShadow)
            drawShadow(Vec3(p.x, p.y - 0.5f * std::abs(s.y), p.z), 0.6f * std::max(std::abs(s.x), std::abs(s.z)), 1.0f,
                       groundY);
        if (d.figure)
            drawShadow(p, 0.45f * d.figure->height * std::abs(s.x) * std::max(1.0f, d.figure->build), 1.0f, groundY);
    }
    // Black blobs darken the same whatever order they come in.
    flushQueue(false);
}

void SceneRenderer::drawSeeThrough(float deltaTime) {
    for (const Deferred& d : transparent_)
        drawMesh(d.mesh, d.model, d.material->color, textureFor(d.material->texture), d.material->textureOffset,
                 d.material->textureScale, d.material->unlit, 0.0f);
    flushQueue(true);
    // See-through figures (a ghost) keep their own depth, so only their nearest surfaces show.
    glDepthMask(GL_TRUE);
    for (const Drawable& d : drawables_)
        if (d.figure && d.figure->top.a < 0.999f) {
            drawFigure(*d.figure, deltaTime);
            flushQueue(true);
        }
    glDepthMask(GL_FALSE);
    for (const Drawable& d : drawables_)
        if (d.particles) updateAndDrawParticles(*d.particles, deltaTime, eye_);
    updateAndDrawEffects(deltaTime, eye_);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawShownThrough() {
    // Only where the depth already drawn is nearer than the object's own surface: the parts of it that
    // something hides, and only those, over what hides them.
    constexpr float kShownThrough = 0.5f;
    bool any = false;
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    for (const Drawable& d : drawables_) {
        if (d.mesh && d.mesh->showThrough) {
            const Material& m = d.mesh->material;
            Color faint = m.color;
            faint.a *= kShownThrough;
            drawMesh(d.mesh->mesh, d.object->localToWorld(), faint, textureFor(m.texture), m.textureOffset,
                     m.textureScale, m.unlit, 0.0f);
            any = true;
        }
        if (d.figure && d.figure->showThrough) {
            figureOpacity_ = kShownThrough;
            drawFigure(*d.figure, 0.0f);
            figureOpacity_ = 1.0f;
            any = true;
        }
    }
    if (any) flushQueue(true);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::draw(const World& world, int width, int height) {
    ++frame_;
    drawCalls_ = 0;
    const float deltaTime = time::deltaTimeSinceDrawn();
    const FrameScene scene = gatherScene(world);

    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene.camera || width <= 0 || height <= 0) return;
    const SkyLook look = lightFrame(scene, width, height);

    // Other drawing (the UI) changes programs, textures and windings between frames.
    currentProgram_ = 0;
    boundTexture_ = 0;
    frontFace_ = 0;
    solidState();
    // The copies first: the stands they make hide much of the ground, whose hidden pixels the depth test
    // then skips.
    drawInstanced();
    drawSolids(deltaTime);
    drawSky(frameLighting_.viewProjection, eye_, look, Vec2(static_cast<float>(width), static_cast<float>(height)));
    // Everything see-through after the solid world and the sky: shadows, transparent materials, streaks.
    seeThroughState();
    drawShadows(scene.groundY);
    drawSeeThrough(deltaTime);
    drawShownThrough();
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    forgetUnseen();
    instanced_.forgetUnseen(frame_);
}

}  // namespace engine
