// Render-side components: fields for dumps, and the camera's projection.
#include "platform/render/render.h"

#include <algorithm>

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

// The shadow, showThrough and the material's unlit and textureScale are not listed, so a dump does
// not show a change in them.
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

namespace {
// 0 on a screen as wide as tall or wider, 1 on one as narrow as `tall` or narrower.
float tallness(float aspect, float tall) {
    // A `tall` of 1 or more leaves no range to blend over and would make the divisor below zero or
    // negative. With `tall` 0.5, an aspect of 0.75 gives 0.5.
    if (aspect >= 1.0f || tall >= 1.0f) return 0.0f;
    return std::clamp((1.0f - aspect) / (1.0f - tall), 0.0f, 1.0f);
}
}  // namespace

// Widths go with the tangent of half the angle, not the angle. A field of 60 at aspect 0.5 shows
// about 32 degrees across; with leastAcross 45 the vertical field becomes about 79.
float Camera::verticalFieldOfView(float aspect) const {
    if (framing.leastAcross <= 0.0f || aspect <= 0.0f) return fieldOfView;
    const float across = 2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * aspect);
    if (across >= glm::radians(framing.leastAcross)) return fieldOfView;
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(framing.leastAcross) * 0.5f) / aspect));
}

Vec3 Camera::eye(float aspect) const {
    // The lift is added unrotated, so turning the camera's object does not swing the eye round.
    const Vec3 lift = glm::mix(framing.lift, framing.tallLift, tallness(aspect, framing.tallAspect));
    return object().position() + lift;
}

// The tilt is multiplied on the right, so it turns about the object's own x axis after its
// rotation; a positive angle takes forward (+z) toward -y, which is down.
Quat Camera::viewRotation(float aspect) const {
    const float tilt = glm::mix(framing.tilt, framing.tallTilt, tallness(aspect, framing.tallAspect));
    return object().rotation() * glm::angleAxis(glm::radians(tilt), Vec3(1.0f, 0.0f, 0.0f));
}

// lookAt builds a right-handed view, in which a camera facing +z would show +x on the left. The
// mirror puts it on the right, and also reverses the winding of triangles on the screen.
glm::mat4 Camera::viewMatrix(float aspect) const {
    const Vec3 eyeAt = eye(aspect);
    const Quat rot = viewRotation(aspect);
    const Vec3 forward = rot * Vec3(0, 0, 1);
    const Vec3 up = rot * Vec3(0, 1, 0);
    // Our world is left-handed like the game's (x right, y up, z forward); mirror x for GL.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f));
    return mirror * glm::lookAt(eyeAt, eyeAt + forward, up);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(verticalFieldOfView(aspect)), aspect, nearClip, farClip);
}

// z is measured along the view's forward and is negative behind the camera, where x and y still
// come out, but flipped through the centre; test z before using them.
Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const float w = static_cast<float>(input::screenWidth());
    const float h = static_cast<float>(input::screenHeight());
    const glm::vec4 clip = projectionMatrix(w / h) * viewMatrix(w / h) * glm::vec4(world, 1.0f);
    const float depth = glm::dot(world - eye(w / h), viewRotation(w / h) * Vec3(0, 0, 1));
    // A point level with the eye, neither before nor behind it, has no place on the screen, and
    // the division below would be by zero.
    if (clip.w == 0.0f) return Vec3(0.0f, 0.0f, depth);
    const Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3((ndc.x * 0.5f + 0.5f) * w, (ndc.y * 0.5f + 0.5f) * h, depth);
}

void Camera::listFields(Fields& f) const { f.add("fieldOfView", fieldOfView); }

void Light::listFields(Fields& f) const { f.add("intensity", intensity); }

void ParticleSystem::listFields(Fields& f) const { f.add("emissionRate", emissionRate); }

}  // namespace engine
