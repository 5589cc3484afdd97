// The light model the lit and the instanced shaders share: the sun, a sky/ground ambient, a rim from
// behind and distance fog; as GLSL text for each fragment shader and the uniforms that feed it.
#pragma once

#include "platform/core/math.h"
#include "platform/window/gl.h"

namespace engine::lighting {

// What one frame's light is.
struct FrameLight {
    Vec3 towardSun{0.3f, 0.8f, -0.5f};
    Vec3 sunColor{1.0f};
    Vec3 skyAmbient{0.45f, 0.5f, 0.55f};
    Vec3 groundAmbient{0.22f, 0.26f, 0.2f};
    Vec3 rim{0.55f, 0.6f, 0.75f};
    Vec3 eye{0.0f};
    Vec3 fogColor{0.7f};
    float fogStart = 40.0f, fogEnd = 140.0f;
};

// The functions shade(base, normal, world) = base * lightFactor(normal) + rimLight(normal, world),
// fogAmount(world) and fogged(colour, world), with their uniforms; for a fragment shader, or for a vertex
// shader that lights its vertices. uRimStrength scales the rim per draw: full on figures, none on scenery.
extern const char* const kShading;

struct Uniforms {
    GLint towardSun = -1, sunColor = -1, skyAmbient = -1, groundAmbient = -1, rim = -1, rimStrength = -1, eye = -1,
          fogColor = -1, fog = -1;
    void locate(GLuint program);
    // On the program in use.
    void set(const FrameLight& light) const;
};

}  // namespace engine::lighting
