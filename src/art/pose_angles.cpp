// The poses of the game's runners and defenders as joint angles: the stride, the pass, the falls, the
// slide tackle, the lament, the celebration and the home screen's juggling and kick.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/art.h"

namespace zintaro::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
float radians(float degrees) { return degrees * kPi / 180.0f; }
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

engine::presentation::JointAngles poseAngles(engine::presentation::Pose pose, float poseTime, float cycleTime) {
    engine::presentation::JointAngles a;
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
    switch (static_cast<Pose>(pose)) {
        case Idle: {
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
        case Run: run(38.0f, 12.0f); break;
        case RunWithBall:
            run(32.0f, 16.0f);
            a.shoulderSpread[0] = a.shoulderSpread[1] = 20.0f;
            break;
        case Pass: {
            // A quick swing of the right leg through the ball, then back to the stride.
            run(30.0f, 10.0f);
            const float kick = std::sin(std::clamp(poseTime / 0.35f, 0.0f, 1.0f) * kPi);
            a.hipSwing[0] = -25.0f + 95.0f * kick;
            a.knee[0] = 50.0f * (1.0f - kick);
            a.shoulderSpread[1] = 35.0f * kick + 10.0f;
            break;
        }
        case FallForward: {
            // Tripped: he goes down face first and twists as he lands, so that he lies diagonally across
            // his lane. Lying straight along the run, a body seen from the camera behind the pair would
            // stand on the screen just as tall as one on its feet.
            const float t = smooth(poseTime / 0.45f);
            a.bodyPitch = 84.0f * t;
            a.bodyTurn = 40.0f * t;
            a.lift = 0.12f * t;
            a.shoulderSwing[0] = a.shoulderSwing[1] = 150.0f * t;
            a.elbow[0] = a.elbow[1] = 20.0f;
            a.headPitch = -40.0f * t;
            a.knee[0] = a.knee[1] = 10.0f * t;
            break;
        }
        case FallBackward: {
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
        case Lament: {
            // Both hands on the head: upper arms raised forward and out, elbows folded back.
            const float t = smooth(poseTime / 0.3f);
            a.shoulderSwing[0] = a.shoulderSwing[1] = 135.0f * t;
            a.shoulderSpread[0] = a.shoulderSpread[1] = 8.0f + 40.0f * t;
            a.elbow[0] = a.elbow[1] = 15.0f + 125.0f * t;
            a.headPitch = 18.0f * t;
            a.lean = 6.0f * t;
            break;
        }
        case SlideTackle: {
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
        case Juggle: {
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
        case Kick: {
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
        case Celebrate: {
            a.lift = 0.08f * std::abs(std::sin(poseTime * 6.0f));
            a.shoulderSpread[0] = a.shoulderSpread[1] = 150.0f;
            a.elbow[0] = a.elbow[1] = 20.0f + 15.0f * std::sin(poseTime * 12.0f);
            a.knee[0] = a.knee[1] = 20.0f * std::abs(std::sin(poseTime * 6.0f));
            a.headPitch = -15.0f;
            break;
        }
    }
    // Falls and slides turn the body every way.
    a.upright = pose != FallForward && pose != FallBackward && pose != SlideTackle;
    return a;
}

}  // namespace zintaro::art
