// Vector, rotation and interpolation helpers shared by the engine and the game (GLM underneath).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline Quat identityRotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat eulerDegrees(float x, float y, float z);
// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of eulerDegrees.
Vec3 toEulerDegrees(const Quat& q);

inline float clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
// Normalised linear interpolation of rotations, t clamped to [0, 1], taking the short way round.
Quat nlerp(const Quat& a, const Quat& b, float t);

}  // namespace engine
