// What the renderer draws: meshes with materials, figures, cameras, lights and particle emitters.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace engine {

struct Material {
    Color color{1.0f};
    std::string texture;  // a named texture the renderer makes or loads; empty for plain colour
    Vec2 textureOffset{0.0f};
    Vec2 textureScale{1.0f};
    bool unlit = false;
};

enum class Mesh { Box, Sphere, Cylinder, Cone, Capsule, Plane };
const char* meshName(Mesh mesh);

class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    Mesh mesh = Mesh::Box;
    Material material;
    bool castsShadow = false;  // a soft blob under the object
    // Drawing only: where something nearer hides it, it is drawn again over that, faintly, so that it
    // stays in sight (what comes at a figure from behind it).
    bool showThrough = false;
    void listFields(Fields& f) const override;
};

// A low-poly person, dressed in a top, bottoms, stockings and shoes, posed from the animator on the same
// object (or its nearest ancestor) through the game's pose table (platform/render/presentation.h).
class Figure : public ComponentOf<Figure> {
public:
    static constexpr const char* kTypeName = "Figure";
    enum class Hair { Short, Long, Bald, Curly, Mohawk };
    // Plain: one colour; Hoops: bands of patternColor round the top.
    enum class Pattern { Plain, Hoops };
    Color top{0.9f, 0.1f, 0.1f, 1.0f};
    Color sleeves{0.9f, 0.1f, 0.1f, 1.0f};
    Color bottoms{1.0f};
    Color stockings{0.9f, 0.1f, 0.1f, 1.0f};
    Color shoes{0.1f, 0.1f, 0.1f, 1.0f};
    Color skin{0.85f, 0.65f, 0.5f, 1.0f};
    Color hairColor{0.2f, 0.12f, 0.05f, 1.0f};
    Hair hair = Hair::Short;
    float height = 1.0f;  // scale of the whole figure
    float build = 1.0f;   // width of torso and limbs
    // The look alone, left out of the listed fields so that recorded runs keep their state hashes.
    int number = 0;  // on the back of the top, 1 to 99; 0 for none
    Color numberColor{1.0f};
    Pattern pattern = Pattern::Plain;
    Color patternColor{1.0f};
    // Degrees the figure is turned about the vertical from its object's forward (+z), toward +x: 180
    // for one that runs at whoever its object moves toward.
    float turn = 0.0f;
    // As MeshRenderer's: drawn again faintly where something nearer hides it.
    bool showThrough = false;
    void listFields(Fields& f) const override;
};

class Camera : public ComponentOf<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.45f, 0.7f, 0.95f, 1.0f};

    // How the view is drawn beyond the object's place and field, for screens of every shape: drawing
    // only (not listed, so no state hash follows it). A screen narrower than `leastAcross` degrees
    // across at the listed field widens its vertical field until it shows that much; the eye is moved
    // by `lift` (in the world's axes) and turned `tilt` degrees further down, and on a screen of
    // `tallAspect` (width over height) or narrower by `tallLift` and `tallTilt` instead, in proportion
    // between a square screen and that one.
    struct Framing {
        float leastAcross = 0.0f;
        Vec3 lift{0.0f};
        float tilt = 0.0f;
        Vec3 tallLift{0.0f};
        float tallTilt = 0.0f;
        float tallAspect = 0.5f;
        // The same framing `share` of the way from none (0) to itself (1).
        Framing scaled(float share) const {
            return {leastAcross * share, lift * share, tilt * share, tallLift * share, tallTilt * share, tallAspect};
        }
    };
    Framing framing;

    // Screen pixels from the bottom-left corner, z the distance in front of the camera.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The vertical field, the eye and the view for a screen of this aspect (width over height).
    float verticalFieldOfView(float aspect) const;
    Vec3 eye(float aspect) const;
    Quat viewRotation(float aspect) const;
    glm::mat4 viewMatrix(float aspect) const;
    glm::mat4 projectionMatrix(float aspect) const;
    void listFields(Fields& f) const override;
};

class Light : public ComponentOf<Light> {
public:
    static constexpr const char* kTypeName = "Light";
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    // Light from the sky on faces turned up, from the ground on faces turned down.
    Color ambient{0.45f, 0.5f, 0.55f, 1.0f};
    Color groundAmbient{0.22f, 0.26f, 0.2f, 1.0f};
    // A light from behind that outlines figures against the background.
    Color rim{0.55f, 0.6f, 0.75f, 1.0f};
    // The sun shines along the object's forward (+z) axis.
    void listFields(Fields& f) const override;
};

// The sky behind everything: a gradient from the horizon up, slow clouds and, on a dark sky, stars.
// Without one the camera's background colour makes a plain gradient.
class Sky : public ComponentOf<Sky> {
public:
    static constexpr const char* kTypeName = "Sky";
    Color zenith{0.05f, 0.08f, 0.2f, 1.0f};
    Color horizon{0.45f, 0.35f, 0.4f, 1.0f};
    Color clouds{0.35f, 0.3f, 0.38f, 1.0f};
    float cloudCover = 0.5f;  // 0 clear to 1 overcast
    float cloudSpeed = 2.0f;  // metres per second of the cloud layer, across the view
    float stars = 0.0f;       // 0 none to 1 a full night sky
};

// Many copies of one mesh drawn at once (a crowd, rows of seats, boards): each with its own offset, size,
// colour and phase, in the object's space. The copies can bob up and down with time, each at its phase,
// and travel along -z with another material's scrolling texture, wrapping over a length.
class InstancedMesh : public ComponentOf<InstancedMesh> {
public:
    static constexpr const char* kTypeName = "InstancedMesh";
    struct Instance {
        Vec3 offset{0.0f};
        Vec3 scale{1.0f};
        Color color{1.0f};
        float phase = 0.0f;  // radians of the bob
        float tile = 0.0f;   // which row of the material's texture it shows
    };
    Mesh mesh = Mesh::Box;
    Quat turn = identityRotation();  // turns each copy's mesh about its own middle (a plane stood up)
    Material material;               // the texture, if any, is split into `tiles` rows; an instance shows one
    int tiles = 1;
    std::vector<Instance> instances;
    // The copies bob up and down, each as a whole, by bobHeight metres.
    float bobHeight = 0.0f;
    float bobRate = 0.0f;  // radians per second
    // With a figureSize (metres along the face's x, then its z) and a texture, each copy's face is a grid of
    // figures instead (a crowd), counted from the object's origin along the face's axes: the texture holds
    // `columns` figures across and `tiles` up, repeated over the face; each figure hops on its own by
    // bobHeight parts of its height, and the scroll moves the figures over the face, not the face. A
    // wrapLength is then best a whole number of the texture's widths of figures.
    Vec2 figureSize{0.0f};
    int columns = 1;
    // The renderer whose texture offset moves the copies, and the metres one texture repeat covers.
    Ref<MeshRenderer> scrollWith;
    float scrollRepeat = 0.0f;
    float wrapLength = 0.0f;  // copies that travel past offset z = 0 come back at wrapLength
    // Changed instances must bump this, so the renderer uploads them again.
    int version = 0;
};

// Speed lines and similar effects: particles emitted at a rate per second.
class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    float emissionRate = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 0.6f};
    Vec3 boxSize{6.0f, 3.0f, 2.0f};
    Vec3 velocity{0.0f, 0.0f, -25.0f};
    float lifetime = 1.0f;
    void listFields(Fields& f) const override;
};

}  // namespace engine
