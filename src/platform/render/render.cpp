// Render-side components: fields for dumps, and the camera's projection.
#include "platform/render/render.h"

#include "platform/core/input.h"
#include "platform/core/object.h"

namespace engine {

const char* meshName(Mesh mesh) {
    switch (mesh) {
        case Mesh::Box: return "box";
        case Mesh::Sphere: return "sphere";
        case Mesh::Cylinder: return "cylinder";
        case Mesh::Cone: return "cone";
        case Mesh::Capsule: return "capsule";
        case Mesh::Plane: return "plane";
    }
    return "box";
}

void MeshRenderer::listFields(Fields& f) const {
    f.add("mesh", meshName(mesh));
    f.add("color", material.color);
    f.add("texture", material.texture);
    f.add("textureOffset", material.textureOffset);
}

void Figure::listFields(Fields& f) const {
    // Listed under the names the recorded runs' state hashes were first made with.
    f.add("shirt", top);
    f.add("shorts", bottoms);
    f.add("skin", skin);
    f.add("height", height);
    f.add("build", build);
}

glm::mat4 Camera::viewMatrix() const {
    const Vec3 eye = object().position();
    const Quat rot = object().rotation();
    const Vec3 forward = rot * Vec3(0, 0, 1);
    const Vec3 up = rot * Vec3(0, 1, 0);
    // Our world is left-handed like the game's (x right, y up, z forward); mirror x for GL.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    return mirror * glm::lookAt(eye, eye + forward, up);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const float w = static_cast<float>(input::screenWidth());
    const float h = static_cast<float>(input::screenHeight());
    const glm::vec4 clip = projectionMatrix(w / h) * viewMatrix() * glm::vec4(world, 1.0f);
    const Quat rot = object().rotation();
    const float depth = glm::dot(world - object().position(), rot * Vec3(0, 0, 1));
    if (clip.w == 0.0f) return Vec3(0.0f, 0.0f, depth);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3((ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, depth);
}

void Camera::listFields(Fields& f) const { f.add("fieldOfView", fieldOfView); }

void Light::listFields(Fields& f) const { f.add("intensity", intensity); }

void ParticleSystem::listFields(Fields& f) const { f.add("emissionRate", emissionRate); }

}  // namespace engine
