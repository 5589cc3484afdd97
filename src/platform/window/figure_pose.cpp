// Figure posing: joint angles per pose, then each limb as a shape hung from its joint.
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
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Joint angles in degrees. Swing is forward-positive (toward +z); spread raises a limb sideways away from
// the body; bends are always positive.
struct Angles {
    float lean = 0.0f;            // torso forward
    float bodyPitch = 0.0f;       // whole body about the feet: + forward (falls), - backward
    float bodyRoll = 0.0f;        // whole body about the feet: + over to its right, - to its left
    float bodyTurn = 0.0f;        // whole body about the vertical: + turns its front toward its right
    float lift = 0.0f;            // root height offset, in figure units
    float chestRoll = 0.0f;       // torso over to its side at the waist, + to its right
    float hipSwing[2] = {0, 0};   // [0] right, [1] left
    float hipSpread[2] = {0, 0};  // legs out sideways, as shoulderSpread
    float knee[2] = {0, 0};
    float shoulderSwing[2] = {0, 0};
    float shoulderSpread[2] = {8, 8};
    float elbow[2] = {15, 15};
    float headPitch = 0.0f;
};

Angles anglesFor(Pose pose, float poseTime, float cycleTime) {
    Angles a;
    const float phase = cycleTime * 2.0f * kPi * 1.6f;
    auto run = [&](float stride, float lean) {
        const float s = std::sin(phase);
        a.lean = lean;
        a.lift = 0.035f * std::abs(std::cos(phase));
        a.hipSwing[0] = stride * s;
        a.hipSwing[1] = -stride * s;
        a.knee[0] = 15.0f + 55.0f * std::max(0.0f, -std::sin(phase + 0.6f));
        a.knee[1] = 15.0f + 55.0f * std::max(0.0f, std::sin(phase + 0.6f));
        a.shoulderSwing[0] = -0.9f * stride * s;
        a.shoulderSwing[1] = 0.9f * stride * s;
        a.elbow[0] = a.elbow[1] = 75.0f;
    };
    switch (pose) {
        case Pose::Idle: {
            // Breathing: the chest and shoulders rise and fall about every four seconds; the weight
            // goes slowly from one leg to the other, so a figure left waiting never stands frozen.
            const float breath = std::sin(poseTime * 1.6f);
            const float weight = std::sin(poseTime * 0.7f);
            a.shoulderSpread[0] = a.shoulderSpread[1] = 10.0f + 3.0f * breath;
            a.elbow[0] = a.elbow[1] = 15.0f + 6.0f * breath;
            a.lean = 1.5f + 1.5f * breath;
            a.headPitch = -2.5f * breath;
            a.knee[0] = 4.0f + 8.0f * std::max(0.0f, weight);
            a.knee[1] = 4.0f + 8.0f * std::max(0.0f, -weight);
            a.lift = 0.005f * std::sin(poseTime * 2.0f) - 0.004f * std::abs(weight);
            break;
        }
        case Pose::Run: run(38.0f, 12.0f); break;
        case Pose::RunWithBall:
            run(32.0f, 16.0f);
            a.shoulderSpread[0] = a.shoulderSpread[1] = 20.0f;
            break;
        case Pose::Pass: {
            // A quick swing of the right leg through the ball, then back to the stride.
            run(30.0f, 10.0f);
            const float kick = std::sin(std::clamp(poseTime / 0.35f, 0.0f, 1.0f) * kPi);
            a.hipSwing[0] = -25.0f + 95.0f * kick;
            a.knee[0] = 50.0f * (1.0f - kick);
            a.shoulderSpread[1] = 35.0f * kick + 10.0f;
            break;
        }
        case Pose::FallForward: {
            const float t = smooth(poseTime / 0.45f);
            a.bodyPitch = 84.0f * t;
            a.lift = 0.12f * t;
            a.shoulderSwing[0] = a.shoulderSwing[1] = 150.0f * t;
            a.elbow[0] = a.elbow[1] = 20.0f;
            a.headPitch = -40.0f * t;
            a.knee[0] = a.knee[1] = 10.0f * t;
            break;
        }
        case Pose::FallBackward: {
            // Taken off his feet by a defender: he goes over forward and to his right, and ends on his
            // side diagonally across his lane, ahead of where he stood, never back toward the camera
            // behind him. The lower arm reaches out along the grass, the upper leg is drawn up.
            const float t = smooth(poseTime / 0.5f);
            a.bodyRoll = 72.0f * t;
            a.bodyPitch = 60.0f * t;
            a.lift = 0.1f * t;
            a.hipSwing[1] = 40.0f * t;
            a.knee[1] = 60.0f * t;
            a.knee[0] = 15.0f * t;
            a.shoulderSwing[0] = 100.0f * t;
            a.shoulderSwing[1] = 45.0f * t;
            a.elbow[1] = 15.0f + 60.0f * t;
            a.headPitch = -20.0f * t;
            break;
        }
        case Pose::Lament: {
            // Both hands on the head: upper arms raised forward and out, elbows folded back.
            const float t = smooth(poseTime / 0.3f);
            a.shoulderSwing[0] = a.shoulderSwing[1] = 135.0f * t;
            a.shoulderSpread[0] = a.shoulderSpread[1] = 8.0f + 40.0f * t;
            a.elbow[0] = a.elbow[1] = 15.0f + 125.0f * t;
            a.headPitch = 18.0f * t;
            a.lean = 6.0f * t;
            break;
        }
        case Pose::SlideTackle: {
            // Down on the grass, the right leg straight out in front at the ball, the left folded under
            // him, the body leaning back on the left hand and the right arm up for balance.
            const float t = smooth(poseTime / 0.25f);
            a.hipSwing[0] = 82.0f * t;
            // He drops only as fast as the leading leg comes up, so the boot never digs into the grass.
            constexpr float kLegLength = 0.88f;
            a.lift = std::max(-0.68f * t, -kLegLength * (1.0f - std::cos(radians(a.hipSwing[0]))));
            // Turned a little off the line, so that the leg he slides in with shows beside him.
            a.bodyTurn = 28.0f * t;
            a.lean = -50.0f * t;
            a.chestRoll = -12.0f * t;
            a.knee[0] = 4.0f;
            a.hipSwing[1] = 60.0f * t;
            a.hipSpread[1] = 40.0f * t;
            a.knee[1] = 150.0f * t;
            a.shoulderSwing[1] = -70.0f * t;
            a.shoulderSpread[1] = 8.0f + 22.0f * t;
            a.elbow[1] = 15.0f - 10.0f * t;
            a.shoulderSwing[0] = 40.0f * t;
            a.shoulderSpread[0] = 8.0f + 50.0f * t;
            a.headPitch = 40.0f * t;
            break;
        }
        case Pose::Juggle: {
            // A touch every kJugglePeriod seconds, feet taking turns: the touching knee comes up to
            // meet the ball at the middle of each beat, the arms out for balance.
            constexpr float kJugglePeriod = 0.6f;
            const float beats = poseTime / kJugglePeriod;
            const int foot = static_cast<int>(beats) % 2;
            const float up = std::sin((beats - std::floor(beats)) * kPi);
            a.hipSwing[foot] = 55.0f * up;
            a.knee[foot] = 70.0f * up;
            a.knee[1 - foot] = 8.0f;
            a.shoulderSpread[0] = a.shoulderSpread[1] = 30.0f;
            a.elbow[0] = a.elbow[1] = 35.0f;
            a.headPitch = 20.0f;
            a.lean = 4.0f;
            break;
        }
        case Pose::Kick: {
            // The right leg draws back, then swings through the ball (at about 0.15 s) and settles.
            const float t = std::clamp(poseTime / 0.4f, 0.0f, 1.0f);
            const float swing = t < 0.35f ? -35.0f * smooth(t / 0.35f) : -35.0f + 95.0f * smooth((t - 0.35f) / 0.4f);
            a.hipSwing[0] = swing * (1.0f - smooth((t - 0.75f) / 0.25f));
            a.knee[0] = t < 0.35f ? 60.0f * smooth(t / 0.35f) : 60.0f * (1.0f - smooth((t - 0.35f) / 0.3f));
            a.knee[1] = 12.0f;
            a.shoulderSpread[0] = 25.0f;
            a.shoulderSpread[1] = 35.0f;
            a.shoulderSwing[1] = 25.0f;
            a.lean = 6.0f;
            a.headPitch = 15.0f;
            break;
        }
        case Pose::Celebrate: {
            a.lift = 0.08f * std::abs(std::sin(poseTime * 6.0f));
            a.shoulderSpread[0] = a.shoulderSpread[1] = 150.0f;
            a.elbow[0] = a.elbow[1] = 20.0f + 15.0f * std::sin(poseTime * 12.0f);
            a.knee[0] = a.knee[1] = 20.0f * std::abs(std::sin(poseTime * 6.0f));
            a.headPitch = -15.0f;
            break;
        }
    }
    return a;
}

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

void build(const Figure& f, Pose pose, float poseTime, float cycleTime, std::vector<FigurePart>& parts, Detail detail) {
    parts.clear();
    Builder b(parts);
    const Angles a = anglesFor(pose, poseTime, cycleTime);
    const float w = f.build;

    // The whole body turns about the feet (falls, slides), scaled to the figure's height.
    const glm::mat4 root = scale(Vec3(f.height)) * translate(Vec3(0, a.lift, 0)) * turnRight(f.turn + a.bodyTurn) *
                           rollRight(a.bodyRoll) * tiltForward(a.bodyPitch);
    const float hipY = 0.93f;
    const glm::mat4 pelvis = root * translate(Vec3(0, hipY, 0));

    b.add(Part::Shorts, false, Mesh::Box, pelvis, Vec3(0, 0.02f, 0), Vec3(0.36f * w, 0.2f, 0.22f * w), f.shorts);
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 1;
        const float x = (left ? -0.1f : 0.1f) * w;
        const glm::mat4 hip = pelvis * translate(Vec3(x, 0, 0)) * spreadSideways(a.hipSpread[side], left) *
                              swingForward(a.hipSwing[side]);
        b.segment(Part::Thigh, left, Mesh::Capsule, hip, 0.45f, 0.15f * w, f.skin);
        // The shorts' legs cover the top of the thigh.
        b.add(Part::Shorts, left, Mesh::Box, hip, Vec3(0, -0.1f, 0), Vec3(0.17f * w, 0.2f, 0.18f * w), f.shorts);
        const glm::mat4 knee = hip * translate(Vec3(0, -0.45f, 0)) * swingForward(-a.knee[side]);
        b.segment(Part::Shin, left, Mesh::Capsule, knee, 0.42f, 0.13f * w, f.socks);
        const glm::mat4 ankle = knee * translate(Vec3(0, -0.43f, 0));
        b.add(Part::Boot, left, Mesh::Box, ankle, Vec3(0, -0.03f, 0.05f), Vec3(0.12f * w, 0.08f, 0.25f), f.boots);
    }

    const glm::mat4 chest = pelvis * translate(Vec3(0, 0.1f, 0)) * rollRight(a.chestRoll) * tiltForward(a.lean);
    const TorsoBox torso{Vec3(0, 0.27f, 0), Vec3(0.44f * w, 0.56f, 0.24f * w)};
    b.add(Part::Torso, false, Mesh::Box, chest, torso.centre, torso.size, f.shirt);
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

Detail detailFor(const Figure& f, Pose pose, const glm::mat4& model, Vec3 eye, float reach) {
    const Vec3 at(model[3]);
    if (glm::distance(at, eye) > reach) return Detail::Far;
    // Falls and slides turn the body every way; only upright poses keep the face where the figure faces.
    switch (pose) {
        case Pose::FallForward:
        case Pose::FallBackward:
        case Pose::SlideTackle: return Detail::Full;
        default: break;
    }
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
