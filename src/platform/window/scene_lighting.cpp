// The shared light model's shader text and uniforms.
#include "platform/window/scene_lighting.h"

namespace engine::lighting {

// Holds no main, so it can be put in front of both the vertex and the fragment text. uSunDirection
// must have unit length, as only the normal is normalised here. The wrap still gives a face
// side-on to the sun 0.2 / 1.2, about 0.17, of its light.
const char* const kShading = R"(
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRim;
uniform float uRimStrength;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
// The sun and the ambient as a factor on a surface's colour: smooth over a face, so a vertex shader can
// work it out at the corners.
vec3 lightFactor(vec3 normal) {
    vec3 n = normalize(normal);
    // Wrapped a little, so the side away from the sun keeps some shape instead of going flat.
    float lambert = clamp((dot(n, uSunDirection) + 0.2) / 1.2, 0.0, 1.0);
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    return ambient + uSunColor * lambert;
}
// Faces turned away from the eye catch the light from behind: it outlines a figure.
vec3 rimLight(vec3 normal, vec3 world) {
    if (uRimStrength <= 0.0) return vec3(0.0);
    float edge = 1.0 - clamp(dot(normalize(normal), normalize(uEye - world)), 0.0, 1.0);
    return uRim * (edge * edge * edge) * uRimStrength;
}
vec3 shade(vec3 base, vec3 normal, vec3 world) { return base * lightFactor(normal) + rimLight(normal, world); }
float fogAmount(vec3 world) {
    float fog = clamp((distance(world, uEye) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    return fog * fog;
}
vec3 fogged(vec3 colour, vec3 world) { return mix(colour, uFogColor, fogAmount(world)); }
)";

// Needs a linked program. A uniform the linker dropped gets -1, which glUniform calls silently
// ignore.
void Uniforms::locate(GLuint program) {
    auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
    towardSun = at("uSunDirection");
    sunColor = at("uSunColor");
    skyAmbient = at("uAmbient");
    groundAmbient = at("uGroundAmbient");
    rim = at("uRim");
    // Found here but not written by set(): the renderer changes it between draws.
    rimStrength = at("uRimStrength");
    eye = at("uEye");
    fogColor = at("uFogColor");
    fog = at("uFog");
}

// glUniform writes to the current program, so glUseProgram must come first, with the program given
// to locate().
void Uniforms::set(const FrameLight& light) const {
    glUniform3fv(towardSun, 1, &light.towardSun[0]);
    glUniform3fv(sunColor, 1, &light.sunColor[0]);
    glUniform3fv(skyAmbient, 1, &light.skyAmbient[0]);
    glUniform3fv(groundAmbient, 1, &light.groundAmbient[0]);
    glUniform3fv(rim, 1, &light.rim[0]);
    glUniform3fv(eye, 1, &light.eye[0]);
    glUniform3fv(fogColor, 1, &light.fogColor[0]);
    // The two must differ, since the shader divides by their gap. With 42 and 140, a point 91 away
    // gets 0.5, squared to 0.25 fog.
    glUniform2f(fog, light.fogStart, light.fogEnd);
}

}  // namespace engine::lighting
