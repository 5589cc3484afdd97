// Figure posing: each limb as a shape hung from its joint, at the joint angles the game gives.
#include "platform/window/figure_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/window/figure_builder.h"
#include "platform/window/figure_markings.h"

namespace engine::figure {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
float radians(float degrees) { return degrees * kPi / 180.0f; }

// Rotations in the figure's frame. glm rotates +y toward +z for a positive angle about x, so a limb
// hanging along -y swings forward for a negative angle.
glm::mat4 swingForward(float degrees) { return glm::rotate(glm::mat4(1.0f), -radians(degrees), Vec3(1, 0, 0)); }
// Things that stand up from their joint (the body, the chest, the head) tip forward the other way round.
glm::mat4 tiltForward(float degrees) { return glm::rotate(glm::mat4(1.0f), radians(degrees), Vec3(1, 0, 0)); }
glm::mat4 spreadSideways(float degrees, bool left) {
    // The right limb (at +x) spreads by turning -y toward +x: a positive angle about z.
    return glm::rotate(glm::mat4(1.0f), radians(left ? -degrees : degrees), Vec3(0, 0, 1));
}
// About the vertical: + turns +z toward +x.
glm::mat4 turnRight(float degrees) { return glm::rotate(glm::mat4(1.0f), radians(degrees), Vec3(0, 1, 0)); }
// Sideways at the waist or the feet: + tips the figure's top over toward its right (+x).
glm::mat4 rollRight(float degrees) { return glm::rotate(glm::mat4(1.0f), -radians(degrees), Vec3(0, 0, 1)); }

}  // namespace

void build(const Figure& f, const JointAngles& a, std::vector<FigurePart>& parts, Detail detail) {
    parts.clear();
    Builder b(parts);
    const float w = f.build;

    // The whole body turns about the soles, scaled to the figure's height.
    const glm::mat4 root = scale(Vec3(f.height)) * translate(Vec3(0, a.lift, 0)) * turnRight(f.turn + a.bodyTurn) *
                           rollRight(a.bodyRoll) * tiltForward(a.bodyPitch);
    const float hipY = 0.93f;
    const glm::mat4 pelvis = root * translate(Vec3(0, hipY, 0));

    b.add(Part::Bottoms, false, Mesh::Box, pelvis, Vec3(0, 0.02f, 0), Vec3(0.36f * w, 0.2f, 0.22f * w), f.bottoms);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 1;
        const float x = (left ? -0.1f : 0.1f) * w;
        const glm::mat4 hip = pelvis * translate(Vec3(x, 0, 0)) * spreadSideways(a.hipSpread[side], left) *
                              swingForward(a.hipSwing[side]);
        b.segment(Part::Thigh, left, Mesh::Capsule, hip, 0.45f, 0.15f * w, f.skin);
        // The bottoms' legs cover the top of the thigh.
        b.add(Part::Bottoms, left, Mesh::Box, hip, Vec3(0, -0.1f, 0), Vec3(0.17f * w, 0.2f, 0.18f * w), f.bottoms);
        const glm::mat4 knee = hip * translate(Vec3(0, -0.45f, 0)) * swingForward(-a.knee[side]);
        b.segment(Part::Shin, left, Mesh::Capsule, knee, 0.42f, 0.13f * w, f.stockings);
        const glm::mat4 ankle = knee * translate(Vec3(0, -0.43f, 0));
        b.add(Part::Shoe, left, Mesh::Box, ankle, Vec3(0, -0.03f, 0.05f), Vec3(0.12f * w, 0.08f, 0.25f), f.shoes);
    }

    const glm::mat4 chest = pelvis * translate(Vec3(0, 0.1f, 0)) * rollRight(a.chestRoll) * tiltForward(a.lean);
    const TorsoBox torso{Vec3(0, 0.27f, 0), Vec3(0.44f * w, 0.56f, 0.24f * w)};
    b.add(Part::Torso, false, Mesh::Box, chest, torso.centre, torso.size, f.top);
    addShirtMarks(b, f, chest, torso, detail);
    b.add(Part::Neck, false, Mesh::Cylinder, chest, Vec3(0, 0.6f, 0), Vec3(0.1f, 0.1f, 0.1f), f.skin);

    const glm::mat4 head = chest * translate(Vec3(0, 0.64f, 0)) * tiltForward(a.headPitch);
    b.add(Part::Head, false, Mesh::Sphere, head, Vec3(0, 0.13f, 0.01f), Vec3(0.24f, 0.27f, 0.25f), f.skin);
    if (detail == Detail::Full || detail == Detail::Front) addFace(b, f, head);
    switch (f.hair) {
        case Figure::Hair::Short:
            b.add(Part::Hair, false, Mesh::Sphere, head, Vec3(0, 0.19f, -0.015f), Vec3(0.255f, 0.2f, 0.26f),
                  f.hairColor);
            break;
        case Figure::Hair::Long:
            b.add(Part::Hair, false, Mesh::Sphere, head, Vec3(0, 0.19f, -0.015f), Vec3(0.26f, 0.2f, 0.265f),
                  f.hairColor);
            b.add(Part::Hair, false, Mesh::Box, head, Vec3(0, 0.06f, -0.1f), Vec3(0.24f, 0.26f, 0.07f), f.hairColor);
            break;
        case Figure::Hair::Bald: break;
        case Figure::Hair::Curly:
            for (int i = 0; i < 6; ++i) {
                const float angle = static_cast<float>(i) / 6.0f * 2.0f * kPi;
                b.add(Part::Hair, false, Mesh::Sphere, head,
                      Vec3(0.08f * std::sin(angle), 0.24f, -0.01f + 0.08f * std::cos(angle)), Vec3(0.11f), f.hairColor);
            }
            b.add(Part::Hair, false, Mesh::Sphere, head, Vec3(0, 0.27f, -0.01f), Vec3(0.12f), f.hairColor);
            break;
        case Figure::Hair::Mohawk:
            b.add(Part::Hair, false, Mesh::Box, head, Vec3(0, 0.27f, -0.01f), Vec3(0.05f, 0.1f, 0.24f), f.hairColor);
            break;
    }

    for (int side = 0; side < 2; ++side) {
        const bool left = side == 1;
        const float x = (left ? -0.27f : 0.27f) * w;
        const glm::mat4 shoulder = chest * translate(Vec3(x, 0.5f, 0)) * spreadSideways(a.shoulderSpread[side], left) *
                                   swingForward(a.shoulderSwing[side]);
        b.segment(Part::Sleeve, left, Mesh::Box, shoulder, 0.28f, 0.12f * w, f.sleeves);
        const glm::mat4 elbow = shoulder * translate(Vec3(0, -0.28f, 0)) * swingForward(a.elbow[side]);
        b.segment(Part::Forearm, left, Mesh::Capsule, elbow, 0.26f, 0.09f * w, f.skin);
        b.add(Part::Hand, left, Mesh::Sphere, elbow, Vec3(0, -0.28f, 0), Vec3(0.09f), f.skin);
    }
}

Detail detailFor(const Figure& f, bool upright, const glm::mat4& model, Vec3 eye, float reach) {
    const Vec3 at(model[3]);
    if (glm::distance(at, eye) > reach) return Detail::Far;
    // Only an upright body keeps its face where the figure faces.
    if (!upright) return Detail::Full;
    // The eye's direction across the ground, in the frame the figure faces (+z).
    const Vec3 local = Vec3(glm::inverse(model) * glm::vec4(eye, 1.0f));
    const Vec3 facing = Vec3(turnRight(-f.turn) * glm::vec4(local, 0.0f));
    const float across = std::sqrt(facing.x * facing.x + facing.z * facing.z);
    if (across < 1e-4f) return Detail::Full;
    // Well over a quarter turn away: a head turned to look about still keeps its face to the eye.
    constexpr float kWellBehind = -0.4f;
    const float ahead = facing.z / across;
    if (ahead < kWellBehind) return Detail::Back;
    if (ahead > -kWellBehind) return Detail::Front;
    return Detail::Full;
}

}  // namespace engine::figure
