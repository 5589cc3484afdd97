// The instanced pass: one draw per InstancedMesh, with per-copy offset, size, colour, phase and tile.
#include "platform/window/instanced_renderer.h"

#include <cmath>

#include "platform/object.h"
#include "platform/window/gl_program.h"
#include "platform/window/mesh_shapes.h"

namespace engine {

namespace {

constexpr const char* kVertex = R"(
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
uniform float uColumns;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vTile;  // the mesh's own u and v, the tile
out float vPhase;
void main() {
    vec3 at = iOffset;
    if (uScroll.y > 0.0) at.z = mod(at.z + uScroll.x, uScroll.y);
    // Each copy at its own rate and phase: a hop now and then rather than a wave in step.
    if (uColumns == 0.0) {
        float rate = uBob.y * (0.75 + 0.5 * fract(iPhaseTile.x * 7.31));
        float hop = max(sin(uTime * rate + iPhaseTile.x), 0.0);
        at.y += uBob.x * hop * hop;
    }
    vec4 world = uModel * vec4(at + uTurn * (aPosition * iScale), 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * (uTurn * (aNormal / iScale));
    vUv = vec2(aUv.x, (aUv.y + iPhaseTile.y) / uTiles);
    vColor = iColor;
    vTile = vec3(aUv, iPhaseTile.y);
    vPhase = iPhaseTile.x;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vTile;
in float vPhase;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uUnlit;
uniform float uColumns;
uniform float uTiles;
uniform float uTime;
uniform vec2 uBob;
layout(location = 0) out vec4 outColor;
void main() {
    vec4 base = uColor * vColor;
    if (uColumns > 0.0) {
        // Each figure of the tile hops at its own moment: its column of the texture is read lower down.
        // No pixel is thrown away, so the rows in front hide the rows behind before they are shaded.
        float column = floor(vTile.x * uColumns);
        float seed = fract(sin(column * 12.9898 + vPhase * 78.233) * 43758.5453);
        float hop = max(sin(uTime * uBob.y * (0.7 + 0.6 * seed) + seed * 40.0), 0.0);
        float v = max(vTile.y - uBob.x * hop * hop, 0.0);
        base *= texture(uTexture, vec2(vTile.x, (v + vTile.z) / uTiles));
    } else if (uTextured > 0.5) {
        base *= texture(uTexture, vUv);
    }
    vec3 colour = uUnlit > 0.5 ? base.rgb : shade(base.rgb, vNormal, vWorld);
    outColor = vec4(fogged(colour, vWorld), 1.0);
}
)";

constexpr int kFloatsPerCopy = 12;

std::uint64_t keyOf(const Component& c) {
    const Handle h = c.object().handle();
    return (static_cast<std::uint64_t>(h.generation) << 32) | h.slot;
}

}  // namespace

InstancedRenderer::~InstancedRenderer() {
    for (auto& [key, batch] : batches_) release(batch);
    if (program_) glDeleteProgram(program_);
}

void InstancedRenderer::release(Batch& batch) {
    if (batch.vertexArray) glDeleteVertexArrays(1, &batch.vertexArray);
    if (batch.instanceBuffer) glDeleteBuffers(1, &batch.instanceBuffer);
    batch = Batch{};
}

bool InstancedRenderer::create() {
    program_ = gl::buildProgram("instanced", kVertex, std::string(lighting::kShading) + kFragmentMain);
    if (!program_) return false;
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    at_ = {at("uModel"), at("uNormalMatrix"), at("uTurn"), at("uViewProjection"), at("uTime"),     at("uBob"),  at("uScroll"),
           at("uTiles"), at("uColor"),       at("uTexture"),        at("uTextured"), at("uUnlit"), at("uColumns")};
    light_.locate(program_);
    return true;
}

void InstancedRenderer::begin(const glm::mat4& viewProjection, const lighting::FrameLight& light, float seconds) {
    ++frame_;
    glUseProgram(program_);
    glUniformMatrix4fv(at_.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1f(at_.time, seconds);
    glUniform1i(at_.texture, 0);
    light_.set(light);
    glUniform1f(light_.rimStrength, 0.0f);
}

void InstancedRenderer::upload(Batch& batch, const InstancedMesh& copies, const MeshBuffers& mesh) {
    if (!batch.vertexArray) {
        glGenVertexArrays(1, &batch.vertexArray);
        glGenBuffers(1, &batch.instanceBuffer);
    }
    glBindVertexArray(batch.vertexArray);
    if (batch.meshVertexBuffer != mesh.vertexBuffer) {
        const auto stride = static_cast<GLsizei>(sizeof(shapes::Vertex));
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(shapes::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(shapes::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(shapes::Vertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        batch.meshVertexBuffer = mesh.vertexBuffer;
    }
    packed_.clear();
    packed_.reserve(copies.instances.size() * kFloatsPerCopy);
    for (const InstancedMesh::Instance& c : copies.instances)
        packed_.insert(packed_.end(), {c.offset.x, c.offset.y, c.offset.z, c.scale.x, c.scale.y, c.scale.z, c.color.r,
                                       c.color.g, c.color.b, c.color.a, c.phase, c.tile});
    glBindBuffer(GL_ARRAY_BUFFER, batch.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed_.size() * sizeof(float)),
                 packed_.empty() ? nullptr : packed_.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(kFloatsPerCopy * sizeof(float));
    const int sizes[] = {3, 3, 4, 2};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        glVertexAttribDivisor(3 + i, 1);
        offset += static_cast<std::size_t>(sizes[i]);
    }
    batch.version = copies.version;
    batch.uploaded = copies.instances.size();
}

void InstancedRenderer::draw(const InstancedMesh& copies, const MeshBuffers& mesh, GLuint texture) {
    if (copies.instances.empty() || mesh.indexCount == 0) return;
    Batch& batch = batches_[keyOf(copies)];
    batch.lastFrame = frame_;
    if (batch.version != copies.version || batch.uploaded != copies.instances.size() ||
        batch.meshVertexBuffer != mesh.vertexBuffer)
        upload(batch, copies, mesh);
    else
        glBindVertexArray(batch.vertexArray);

    const glm::mat4 model = copies.object().localToWorld();
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(at_.model, 1, GL_FALSE, &model[0][0]);
    glUniformMatrix3fv(at_.normalMatrix, 1, GL_FALSE, &normals[0][0]);
    const glm::mat3 turn = glm::mat3_cast(copies.turn);
    glUniformMatrix3fv(at_.turn, 1, GL_FALSE, &turn[0][0]);
    glUniform2f(at_.bob, copies.bobHeight, copies.bobRate);
    glUniform1f(at_.columns, static_cast<float>(copies.columns));
    float travel = 0.0f;
    if (const MeshRenderer* followed = copies.scrollWith.get()) travel = followed->material.textureOffset.y * copies.scrollRepeat;
    if (copies.wrapLength > 0.0f) travel = std::fmod(travel, copies.wrapLength) + copies.wrapLength;
    glUniform2f(at_.scroll, travel, copies.wrapLength);
    glUniform1f(at_.tiles, static_cast<float>(copies.tiles > 0 ? copies.tiles : 1));
    glUniform4fv(at_.color, 1, &copies.material.color[0]);
    glUniform1f(at_.textured, texture ? 1.0f : 0.0f);
    glUniform1f(at_.unlit, copies.material.unlit ? 1.0f : 0.0f);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(copies.instances.size()));
}

void InstancedRenderer::forgetUnseen(std::int64_t frame) {
    if (frame % 300 != 0) return;
    for (auto it = batches_.begin(); it != batches_.end();) {
        if (it->second.lastFrame + 60 < frame_) {
            release(it->second);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
