// The autopilot's planner: tries every plan of up to two taps over the next second against the obstacles
// on their way and plays the first move of the safest one.
#include "replay/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/datos_partida.h"
#include "common/object_names.h"
#include "play/controlador_enem.h"
#include "play/enemigo.h"
#include "play/formation.h"
#include "play/personaje.h"
#include "replay/run_modes.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames looked ahead, and the frames in which the plan may tap (a tap needs two frames: down and up).
constexpr int kHorizon = 60;
constexpr int kSlotSpacing = 2;
constexpr int kSlots = 15;
// A runner's capsule radius, and room kept on top of the shapes' sizes.
constexpr float kRunnerRadius = 0.3f;
constexpr float kMarginAcross = 0.12f;
constexpr float kMarginAlong = 0.25f;
// The runners' glide rate (their velDesplazamiento), used when no runner can be read.
using formation::kGlideRate;

using formation::laneX;

void applyTap(int side, int& left, int& right) {
    const formation::Lanes lanes = formation::afterTap({left, right}, side);
    left = lanes.left;
    right = lanes.right;
}

using Plan = Autopilot::Plan;

struct Outcome {
    int survivedFrames = 0;  // frames before the first contact, kHorizon when none
    float clearance = std::numeric_limits<float>::max();
};

Outcome simulate(const Autopilot::Pair& start, const std::vector<Autopilot::Obstacle>& obstacles, const Plan& plan) {
    Outcome out;
    int left = start.laneLeft, right = start.laneRight;
    float xl = start.xLeft, xr = start.xRight;
    float targetL = laneX(left), targetR = laneX(right);
    const float glide = std::min(1.0f, kFrame * kGlideRate);
    for (int f = 0; f < kHorizon; ++f) {
        // The fixed steps of a frame come before its glide: contacts are tested where the runners were.
        const float t = kFrame * static_cast<float>(f + 1);
        for (const Autopilot::Obstacle& o : obstacles) {
            const float z = o.z - o.speed * t;
            if (std::fabs(z) > o.halfDepth + kRunnerRadius + kMarginAlong) continue;
            const float reachAcross = o.halfWidth + kRunnerRadius + kMarginAcross;
            const float gap = std::min(std::fabs(o.x - xl), std::fabs(o.x - xr)) - reachAcross;
            out.clearance = std::min(out.clearance, gap);
            if (gap < 0.0f) {
                out.survivedFrames = f;
                return out;
            }
        }
        // A tap queued in one frame comes down in the next, after that frame's glide.
        if (f >= 1) {
            if (const int side = plan.sideAt(f - 1)) {
                applyTap(side, left, right);
                targetL = laneX(left);
                targetR = laneX(right);
            }
        }
        xl += (targetL - xl) * glide;
        xr += (targetR - xr) * glide;
    }
    out.survivedFrames = kHorizon;
    return out;
}

bool better(const Outcome& a, const Plan& pa, const Outcome& b, const Plan& pb) {
    if (a.survivedFrames != b.survivedFrames) return a.survivedFrames > b.survivedFrames;
    // Among safe plans: fewer taps, then the widest room, then the later tap (keeps options open).
    if (pa.tapCount() != pb.tapCount()) return pa.tapCount() < pb.tapCount();
    if (a.clearance != b.clearance) return a.clearance > b.clearance;
    return pa.firstFrame > pb.firstFrame;
}

// A plan kept from earlier frames is followed while it leaves at least this much room.
constexpr float kRoomToKeepAPlan = 0.3f;

}  // namespace

int Plan::sideAt(int frame) const {
    if (frame == firstFrame) return firstSide;
    if (frame == secondFrame) return secondSide;
    return 0;
}

int Plan::tapCount() const { return (firstFrame >= 0 ? 1 : 0) + (secondFrame >= 0 ? 1 : 0); }

Plan Plan::oneFrameOn() const {
    Plan p = *this;
    if (p.firstFrame >= 0) --p.firstFrame;
    if (p.secondFrame >= 0) --p.secondFrame;
    if (p.firstFrame < 0) {
        p.firstFrame = p.secondFrame;
        p.firstSide = p.secondSide;
        p.secondFrame = -1;
        p.secondSide = 0;
    }
    if (p.firstFrame < 0) p.firstSide = 0;
    return p;
}

Plan Autopilot::search(const Pair& pair, const std::vector<Obstacle>& obstacles) {
    Plan best;
    Outcome bestOutcome = simulate(pair, obstacles, best);
    if (bestOutcome.survivedFrames == kHorizon && bestOutcome.clearance > 0.5f) return best;
    auto consider = [&](const Plan& p) {
        const Outcome o = simulate(pair, obstacles, p);
        if (better(o, p, bestOutcome, best)) {
            best = p;
            bestOutcome = o;
        }
    };
    for (int s1 = 0; s1 < kSlots; ++s1) {
        for (int d1 : {-1, 1}) {
            Plan one;
            one.firstFrame = s1 * kSlotSpacing;
            one.firstSide = d1;
            consider(one);
            for (int s2 = s1 + 1; s2 < kSlots; ++s2) {
                for (int d2 : {-1, 1}) {
                    Plan two = one;
                    two.secondFrame = s2 * kSlotSpacing;
                    two.secondSide = d2;
                    consider(two);
                }
            }
        }
    }
    return best;
}

int Autopilot::decide(const Pair& pair, const std::vector<Obstacle>& obstacles) {
    const Plan best = search(pair, obstacles);
    return best.firstFrame == 0 ? best.firstSide : 0;
}

bool Autopilot::stillSafe(const Pair& pair, const std::vector<Obstacle>& obstacles, const Plan& plan) {
    const Outcome o = simulate(pair, obstacles, plan);
    return o.survivedFrames == kHorizon && o.clearance > kRoomToKeepAPlan;
}

ControladorJuego* Autopilot::game() const {
    engine::GameObject* o = engine::scene::find(names::kControladorJuegoo);
    return o ? o->get<ControladorJuego>() : nullptr;
}

void Autopilot::onCreate() { driving = runModes().autopilotDrives; }

void Autopilot::onStart() { seen_.reserve(32); }

void Autopilot::tap(int side) {
    const float width = static_cast<float>(engine::input::screenWidth());
    const float y = static_cast<float>(engine::input::screenHeight()) * 0.5f;
    engine::input::queueTap(kFinger, engine::Vec2(side < 0 ? width * 0.25f : width * 0.75f, y));
    lastTapFrame_ = engine::time::frameCount();
    ++taps;
}

void Autopilot::onFrame() {
    ControladorJuego* j = game();
    if (!j || !driving) return;
    const bool tapAllowed = engine::time::frameCount() >= lastTapFrame_ + kSlotSpacing;
    lastDecision = 0;
    if (!j->unaVez) {
        // The run is over: wait for the game-over screen, then play again; a beginner's card before the
        // tutorial is gone on from in the same time.
        const bool card = j->tarjetaTutorial && j->tarjetaTutorial->activeInHierarchy();
        const bool over = j->play && j->play->object().activeInHierarchy();
        if (framesBeforePlayAgain > 0 && (card || over) && ++gameOverFrames_ >= framesBeforePlayAgain) {
            gameOverFrames_ = 0;
            if (card) {
                j->irAlTutorial();
            } else {
                j->juega();
            }
        }
        return;
    }
    if (j->pause || !j->unaVez) plan_ = Plan();
    if (j->pause) {
        // The first tap starts the run; a right tap keeps the ball where it is.
        if (tapAllowed) tap(1);
        return;
    }
    const Personaje* left = j->personajeI.get();
    const Personaje* right = j->personajeD.get();
    const ControladorEnem* spawner = j->controlEnem.get();
    if (!left || !right || !spawner) return;
    plan_ = plan_.oneFrameOn();
    // The frame after a tap only lets the plan move on: a new tap cannot come down yet.
    if (!tapAllowed) return;

    Pair pair;
    pair.laneLeft = left->carrilActual;
    pair.laneRight = right->carrilActual;
    pair.xLeft = left->object().position().x;
    pair.xRight = right->object().position().x;
    seen_.clear();
    for (const auto& ref : spawner->EnemigosInactivos) {
        const engine::GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        const Enemigo* e = o->get<Enemigo>();
        Obstacle ob;
        const engine::Vec3 p = o->position();
        ob.x = p.x;
        ob.z = p.z;
        ob.speed = e ? e->velocidad : 0.0f;
        if (const engine::BoxCollider* box = o->get<engine::BoxCollider>()) {
            const engine::Vec3 scale = o->lossyScale();
            ob.halfWidth = 0.5f * box->size.x * std::fabs(scale.x);
            ob.halfDepth = 0.5f * box->size.z * std::fabs(scale.z);
        }
        seen_.push_back(ob);
    }
    // The plan of the frames before holds while it stays safe; otherwise every plan is weighed again.
    if (!stillSafe(pair, seen_, plan_)) plan_ = search(pair, seen_);
    lastDecision = plan_.firstFrame == 0 ? plan_.firstSide : 0;
    if (lastDecision != 0) tap(lastDecision);
}

}  // namespace zintaro
