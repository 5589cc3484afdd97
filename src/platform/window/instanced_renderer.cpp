// The instanced pass: one draw per InstancedMesh, with per-copy offset, size, colour, phase and tile. The
// light and the fog are worked out at the vertices (the copies are flat-faced and small, or far off where
// the fog barely changes), so a pixel only fetches its texture and mixes in its fog.
#include "platform/window/instanced_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/window/gl_program.h"
#include "platform/window/mesh_shapes.h"

namespace engine {

namespace {

// Two programs built from the same sources draw the copies: one reads tiles of a texture, the
// other, with FIGURES defined, a grid of hopping figures. A frame starts with begin, whose new
// frame number makes each program receive view, time and light again at its first use. After that,
// draw picks the program, looks up the component's batch by its object's handle, uploads the
// copies if they changed and sets the uniforms of that component. Batches outlive the frame until
// forgetUnseen drops those long undrawn. GL state is shared with other passes, so the record of
// the bound program holds only between draws of this class.
constexpr const char* kVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 iOffset;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iColor;
layout(location = 6) in vec2 iPhaseTile;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat3 uTurn;
uniform mat4 uViewProjection;
uniform float uTime;
uniform vec2 uBob;     // height, radians per second
uniform vec2 uScroll;  // travel along z, wrap length (0: none)
uniform float uTiles;
uniform vec4 uColor;
uniform float uUnlit;
#if defined(FIGURES)
uniform vec2 uFaceTravel;
uniform vec2 uFigureSize;
#endif
// The lit colour and how far into the fog; the texture's coordinate, or for figures the place on their
// grid. Two vectors, a whole one and a pair, as the UI's and the sky's pixels take theirs: a software GL
// builds a routine per layout of a pixel shader's inputs at each launch, and these share one.
out vec4 vColourFog;
out vec2 vUv;
void main() {
    vec3 at = iOffset;
#ifdef FIGURES
    // The grid of figures lies on the face, counted from the object's origin along the face's own x (along
    // a row) and z (from row to row); the scroll slides the figures over the face, not the face.
    vec2 onFace = (transpose(uTurn) * at).xz + (aPosition * iScale).xz;
    vUv = (onFace - uFaceTravel) / uFigureSize;
#else
    if (uScroll.y > 0.0) at.z = mod(at.z + uScroll.x, uScroll.y);
    // Each copy at its own rate and phase: a hop now and then rather than a wave in step.
    float rate = uBob.y * (0.75 + 0.5 * fract(iPhaseTile.x * 7.31));
    float hop = max(sin(uTime * rate + iPhaseTile.x), 0.0);
    at.y += uBob.x * hop * hop;
#endif
    vec4 world = uModel * vec4(at + uTurn * (aPosition * iScale), 1.0);
    vec3 base = uColor.rgb * iColor.rgb;
    vec3 colour = uUnlit > 0.5 ? base : shade(base, uNormalMatrix * (uTurn * (aNormal / iScale)), world.xyz);
    vColourFog = vec4(colour, fogAmount(world.xyz));
#ifndef FIGURES
    vUv = vec2(aUv.x, (aUv.y + iPhaseTile.y) / uTiles);
#endif
    gl_Position = uViewProjection * world;
}
)";

// Copies without a texture of their own draw with a white one.
constexpr const char* kFragmentMain = R"(
in vec4 vColourFog;
in vec2 vUv;
uniform vec3 uFogColor;
uniform sampler2D uTexture;
#if defined(FIGURES)
uniform vec3 uGrid;  // the texture's figures across and up, the figures along a row before the hops repeat
uniform float uTime;
uniform vec2 uBob;   // hop height in parts of a figure, radians per second
float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
#endif
layout(location = 0) out vec4 outColor;
void main() {
    vec3 colour = vColourFog.rgb;
#if defined(FIGURES)
    // Each figure hops at its own moment: its cell of the texture is read lower down. Each row of the
    // face starts at its own column of the texture, so the painted grid does not repeat in columns.
    // Below the grid's first row its figures' bodies go on down, in the shade of the wall in front.
    vec2 cell = vec2(vUv.x, max(vUv.y, 0.0));
    vec2 index = floor(cell);
    vec2 inside = cell - index;
    float seed = hash(vec2(mod(index.x, uGrid.z), index.y));
    float hop = max(sin(uTime * uBob.y * (0.7 + 0.6 * seed) + seed * 40.0), 0.0);
    inside.y = max(inside.y - uBob.x * hop * hop, 0.0);
    vec2 uv = (vec2(index.x + floor(fract(index.y * 0.618034) * uGrid.x), index.y) + inside) / uGrid.xy;
    // The level of detail from the grid's smooth coordinate: the jumps between cells would blur their edges.
    vec2 even = vUv / uGrid.xy;
    colour *= textureGrad(uTexture, uv, dFdx(even), dFdy(even)).rgb * (vUv.y < 0.0 ? 0.7 : 1.0);
#else
    colour *= texture(uTexture, vUv).rgb;
#endif
    outColor = vec4(mix(colour, uFogColor, vColourFog.a), 1.0);
}
)";

// Indexed by Kind, as are kNames and programs_, so the order here has to follow the enum's.
constexpr std::array<const char*, 2> kDefines = {"", "#define FIGURES\n"};
constexpr std::array<const char*, 2> kNames = {"instanced", "instanced figures"};

// Offset 3, scale 3, colour 4, phase and tile 2: 48 bytes a copy. The packing and the attribute
// sizes in upload have to add up to the same number.
constexpr int kFloatsPerCopy = 12;

// While bound to a texture unit, a sampler object overrides the filters and wrapping of whichever
// texture is there, so the texture itself is left unchanged. Repeating on both axes lets
// coordinates run past 1, as those of the figures do.
GLuint repeatingSampler(GLint minFilter, GLint magFilter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return sampler;
}

// The generation fills the high half and the slot the low one: generation 2, slot 5 gives
// 0x200000005. The same slot under another generation therefore gets a batch of its own instead of
// the old object's buffers.
std::uint64_t keyOf(const Component& c) {
    const Handle h = c.object().handle();
    return (static_cast<std::uint64_t>(h.generation) << 32) | h.slot;
}

}  // namespace

// Deleting needs the GL context to be still current. The white texture and the mesh buffers are
// only borrowed, so they are not deleted here.
InstancedRenderer::~InstancedRenderer() {
    for (auto& [key, batch] : batches_) release(batch);
    for (Program& p : programs_)
        if (p.program) glDeleteProgram(p.program);
    if (figureSampler_) glDeleteSamplers(1, &figureSampler_);
    if (plainSampler_) glDeleteSamplers(1, &plainSampler_);
}

// Resetting to a default Batch clears the names and the record of what was uploaded, so a batch
// used again would be built from nothing.
void InstancedRenderer::release(Batch& batch) {
    if (batch.vertexArray) glDeleteVertexArrays(1, &batch.vertexArray);
    if (batch.instanceBuffer) glDeleteBuffers(1, &batch.instanceBuffer);
    batch = Batch{};
}

// Nothing is sent to GL here; the values wait until use binds a program. Clearing current_ forces
// that binding, because another pass may have bound its own program since the last frame.
void InstancedRenderer::begin(const glm::mat4& viewProjection, const lighting::FrameLight& light, float seconds) {
    ++frame_;
    viewProjection_ = viewProjection;
    light_ = light;
    seconds_ = seconds;
    current_ = 0;
}

InstancedRenderer::Program* InstancedRenderer::built(Kind kind) {
    Program& p = programs_[static_cast<std::size_t>(kind)];
    if (!p.program) {
        // A failure is remembered, so a shader that does not build is not compiled again at each
        // draw; its copies are simply not drawn.
        if (p.failed) return nullptr;
        const std::size_t k = static_cast<std::size_t>(kind);
        const std::string shading = lighting::kShading;
        // The vertex source calls shade and fogAmount without defining them, so the shared shading
        // source has to come before it.
        p.program = gl::buildProgram(kNames[k], shading + kVertexMain, kFragmentMain, kDefines[k]);
        if (!p.program) {
            p.failed = true;
            return nullptr;
        }
        auto at = [&](const char* name) { return glGetUniformLocation(p.program, name); };
        // The values fill the struct by position, so their order has to match its declaration. A
        // name that a variant lacks, such as uFaceTravel without FIGURES, gives -1, which
        // glUniform calls ignore.
        p.at = {at("uModel"),   at("uNormalMatrix"), at("uTurn"),       at("uViewProjection"), at("uTime"),
                at("uBob"),     at("uScroll"),       at("uFaceTravel"), at("uTiles"),          at("uColor"),
                at("uTexture"), at("uUnlit"),        at("uGrid"),       at("uFigureSize")};
        p.light.locate(p.program);
    }
    return &p;
}

bool InstancedRenderer::buildAll() {
    bool all = true;
    // built stands on the left of && so that it runs for each kind even after an earlier one has
    // failed.
    for (Kind kind : {Kind::Textured, Kind::Figures}) all = built(kind) && all;
    return all;
}

bool InstancedRenderer::allBuilt() const {
    // Builds nothing itself. A kind that failed keeps program 0, so the answer then stays false.
    return std::all_of(programs_.begin(), programs_.end(), [](const Program& p) { return p.program != 0; });
}

const InstancedRenderer::Program* InstancedRenderer::use(Kind kind) {
    Program* program = built(kind);
    if (!program) return nullptr;
    Program& p = *program;
    if (current_ != p.program) {
        glUseProgram(p.program);
        current_ = p.program;
    }
    // Uniform values stay with their program, so once per frame is enough however many components
    // it draws. As frameSet starts at -1 and frame_ at 0, the first use sends them even before any
    // begin.
    if (p.frameSet != frame_) {
        p.frameSet = frame_;
        glUniformMatrix4fv(p.at.viewProjection, 1, GL_FALSE, &viewProjection_[0][0]);
        glUniform1f(p.at.time, seconds_);
        glUniform1i(p.at.texture, 0);
        p.light.set(light_);
        // Comes after light.set, so that nought is what remains whatever that call wrote.
        glUniform1f(p.light.rimStrength, 0.0f);
    }
    return &p;
}

void InstancedRenderer::prime(Kind kind, const MeshBuffers& mesh, GLuint texture) {
    if (!use(kind)) return;
    // A temporary batch, released below, keeps this draw out of batches_, where it would belong to
    // no object.
    Batch batch;
    InstancedMesh::Instance none;
    none.scale = Vec3(0.0f);
    upload(batch, {none}, mesh);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    // The same choice of samplers as in draw, since a driver may prepare differently for other
    // filters.
    if (kind == Kind::Figures) glBindSampler(0, figureSampler());
    if (!texture) glBindSampler(0, plainSampler());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
    glBindSampler(0, 0);
    release(batch);
    // Makes the next use bind its program again instead of relying on the one bound here.
    current_ = 0;
}

void InstancedRenderer::upload(Batch& batch, const InstancedMesh& copies, const MeshBuffers& mesh) {
    upload(batch, copies.instances, mesh);
    // Only this overload records a version; the one below takes a bare list, which has none.
    batch.version = copies.version;
}

void InstancedRenderer::upload(Batch& batch, const std::vector<InstancedMesh::Instance>& copies,
                               const MeshBuffers& mesh) {
    if (!batch.vertexArray) {
        glGenVertexArrays(1, &batch.vertexArray);
        glGenBuffers(1, &batch.instanceBuffer);
    }
    // Has to come before the attribute and index buffer calls, as the vertex array bound at that
    // moment records them. It stays bound for the draw that follows.
    glBindVertexArray(batch.vertexArray);
    // The mesh's attributes are set up again only when its vertex buffer changes; the index buffer
    // is taken to change along with it. Each glVertexAttribPointer captures the buffer then bound
    // to GL_ARRAY_BUFFER, hence the binding first.
    if (batch.meshVertexBuffer != mesh.vertexBuffer) {
        const auto stride = static_cast<GLsizei>(sizeof(shapes::Vertex));
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(shapes::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(shapes::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(shapes::Vertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        batch.meshVertexBuffer = mesh.vertexBuffer;
    }
    packed_.clear();
    packed_.reserve(copies.size() * kFloatsPerCopy);
    // The order within a copy has to match shader locations 3 to 6: offset, scale, colour, then
    // phase and tile as one pair.
    for (const InstancedMesh::Instance& c : copies)
        packed_.insert(packed_.end(), {c.offset.x, c.offset.y, c.offset.z, c.scale.x, c.scale.y, c.scale.z, c.color.r,
                                       c.color.g, c.color.b, c.color.a, c.phase, c.tile});
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    // Replaces the whole storage, so the number of copies may grow or shrink freely between
    // uploads.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed_.size() * sizeof(float)),
                 packed_.empty() ? nullptr : packed_.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(kFloatsPerCopy * sizeof(float));
    // Locations 3, 4, 5 and 6 start at floats 0, 3, 6 and 10, which is bytes 0, 12, 24 and 40 of
    // the 48.
    const int sizes[] = {3, 3, 4, 2};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        // A divisor of 1 moves the attribute on once per copy; without it, each vertex of the mesh
        // would read another copy's values.
        glVertexAttribDivisor(3 + i, 1);
        offset += static_cast<std::size_t>(sizes[i]);
    }
    batch.uploaded = copies.size();
}

void InstancedRenderer::draw(const InstancedMesh& copies, const MeshBuffers& mesh, GLuint texture) {
    // Returns before lastFrame is touched, so a component left empty lets its batch grow old and
    // be dropped.
    if (copies.instances.empty() || mesh.indexCount == 0) return;
    // The shader divides by the figure size, so both sides have to be positive; otherwise the
    // copies draw as plain textured ones.
    const bool figures = texture && copies.figureSize.x > 0.0f && copies.figureSize.y > 0.0f;
    const Program* p = use(figures ? Kind::Figures : Kind::Textured);
    if (!p) return;
    // A new batch starts with version -1 and the largest possible count, which the test below
    // finds different, so the first draw uploads.
    Batch& batch = batches_[keyOf(copies)];
    batch.lastFrame = frame_;
    // The count catches copies added or removed without a new version. A change that keeps the
    // count, such as a copy's colour, is noticed only through the version.
    if (batch.version != copies.version || batch.uploaded != copies.instances.size() ||
        batch.meshVertexBuffer != mesh.vertexBuffer)
        upload(batch, copies, mesh);
    else
        glBindVertexArray(batch.vertexArray);

    const glm::mat4 model = copies.object().localToWorld();
    // The inverse transpose keeps normals at right angles to faces under uneven scale: stretching
    // x by 2 halves a normal's x. The shader divides by each copy's own scale for the same reason.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p->at.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(p->at.normalMatrix, 1, GL_FALSE, &normals[0][0]);
    const glm::mat3 turn = glm::mat3_cast(copies.turn);
    glUniformMatrix3fv(p->at.turn, 1, GL_FALSE, &turn[0][0]);
    glUniform2f(p->at.bob, copies.bobHeight, copies.bobRate);
    float travel = 0.0f;
    if (const MeshRenderer* followed = copies.scrollWith.get())
        travel = followed->material.textureOffset.y * copies.scrollRepeat;
    // std::fmod keeps the sign of the travel, so one wrap length is added to make it positive:
    // with a length of 10, -3 becomes 7 and 13 stays 13. The shader's mod takes off the surplus
    // for plain copies.
    if (copies.wrapLength > 0.0f) travel = std::fmod(travel, copies.wrapLength) + copies.wrapLength;
    glUniform2f(p->at.scroll, travel, copies.wrapLength);
    glUniform1f(p->at.tiles, static_cast<float>(copies.tiles > 0 ? copies.tiles : 1));
    glUniform4fv(p->at.color, 1, &copies.material.color[0]);
    glUniform1f(p->at.unlit, copies.material.unlit ? 1.0f : 0.0f);
    if (figures) {
        // The travel along the object's z, on the face's own axes.
        const Vec3 onFace = glm::transpose(turn) * Vec3(0.0f, 0.0f, travel);
        // The part of the travel along the face's y is dropped, as it does not slide figures over
        // the face.
        glUniform2f(p->at.faceTravel, onFace.x, onFace.z);
        glUniform2f(p->at.figureSize, copies.figureSize.x, copies.figureSize.y);
        // The hops repeat where the scroll wraps, so that its jump back shows nothing.
        const float period = copies.wrapLength > 0.0f ? std::round(copies.wrapLength / copies.figureSize.x) : 65536.0f;
        // A wrap length of 40 with figures 2 wide gives a period of 20, so column 23 hops like
        // column 3. Columns and tiles are at least 1 because the shader divides by them.
        glUniform3f(p->at.grid, static_cast<float>(copies.columns > 0 ? copies.columns : 1),
                    static_cast<float>(copies.tiles > 0 ? copies.tiles : 1), period);
    }
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    // Figures always have a texture, so at most one of these two samplers is bound. A textured
    // copy that is not of figures binds none and keeps its texture's own filters.
    if (figures) glBindSampler(0, figureSampler());
    if (!texture) glBindSampler(0, plainSampler());
    // A mirroring transform, such as a scale of -1 along x, reverses the winding of the triangles,
    // so the front face is switched to match. It is set at each draw because the previous
    // component may have needed the other one.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(copies.instances.size()));
    // A sampler left on unit 0 would go on overriding the settings of textures that later draws
    // put there.
    if (figures || !texture) glBindSampler(0, 0);
}

GLuint InstancedRenderer::plainSampler() {
    // The white texture's nearest texel, without levels: a plain copy's pixel pays for one read, where the
    // filters of a painted texture would make it pay for eight.
    if (!plainSampler_) plainSampler_ = repeatingSampler(GL_NEAREST, GL_NEAREST);
    return plainSampler_;
}

GLuint InstancedRenderer::figureSampler() {
    // From the nearer of two levels, not a blend of both: a crowd's many small shapes hide the step
    // from one level to the next, and a software rasteriser then reads half as many texels.
    if (!figureSampler_) figureSampler_ = repeatingSampler(GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR);
    return figureSampler_;
}

void InstancedRenderer::forgetUnseen(std::int64_t frame) {
    // The caller's frame number only spaces out the sweeps; age is measured by this class's own
    // count. A batch last drawn at frame 100 can go from frame 161 on.
    if (frame % 300 != 0) return;
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (it->second.lastFrame + 60 < frame_) {
            // Has to come before the erase: a Batch has no destructor that frees its GL names, so
            // they would be lost with the entry.
            release(it->second);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
