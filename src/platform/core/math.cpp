// Euler conversions and rotation interpolation.
#include "platform/core/math.h"

#include <cmath>

namespace engine {

Quat eulerDegrees(float x, float y, float z) {
    const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
    // The rightmost factor acts first. toEulerDegrees reads its matrix elements for exactly this
    // order, so the two must change together.
    return qy * qx * qz;
}

static float wrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 here.
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as -1e-9 plus 360 rounds to 360.0f, which must become 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

Vec3 toEulerDegrees(const Quat& q) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    const float sinX = -m[2][1];
    float x, y, z;
    // Beyond about 89.2 degrees of x, both arguments of each atan2 approach zero, so z is fixed at
    // 0 and y carries the whole remaining turn.
    if (std::fabs(sinX) < 0.9999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z)));
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat end = b;
    // q and -q are the same rotation; a negative dot product means -b is nearer to a.
    if (glm::dot(a, b) < 0.0f) end = -b;
    Quat r(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t);
    return glm::normalize(r);
}

}  // namespace engine
