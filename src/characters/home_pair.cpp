// The home screen's idling pair: their figures, the ball, and the loop of looking about, keeping the
// ball up and passing it across that they play while the menu waits.
#include "characters/home_pair.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "characters/roster_models.h"
#include "common/object_names.h"
#include "common/stored_keys.h"
#include "frontend/home_controller.h"

namespace zintaro {

namespace {

using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;
// Where the selector's previews stand, so the selection menu shows its figures on the same spots.
constexpr float kStandX = 1.5f;
constexpr float kBallRadius = 0.11f;
// How far in front of its holder's feet the ball lies.
constexpr float kBallAhead = 0.32f;
// Yaw of a figure facing the camera (figures face +z, the run's forward, at 0).
constexpr float kFacingCamera = 180.0f;

// The routine's beats within one turn, in seconds.
constexpr float kFaceFront = 0.6f;    // the holder brings the ball round in front of itself
constexpr float kJuggleStart = 2.6f;  // ... looks about until here, then keeps the ball up
constexpr float kJuggleBeat = 0.6f;   // a touch every beat, feet taking turns (the pose's own beat)
constexpr int kJuggleTouches = 4;
constexpr float kFaceEachOther = 5.0f;  // both turn to each other
constexpr float kKick = 5.6f;           // the holder passes...
constexpr float kKickContact = 0.2f;    // ... the foot meets the ball this long into the kick
constexpr float kKickEnds = 6.0f;
constexpr float kBallArrives = 6.7f;    // ... and the ball rolls to the partner's feet
constexpr float kContactHeight = 0.4f;  // the ball's centre where a raised foot meets it
constexpr float kJuggleRise = 0.45f;    // how high it goes between two touches

float wrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

float easeOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// A point given in a figure's own frame (x its right, z ahead) in the world.
Vec3 inFrameOf(const engine::GameObject& figure, float yawDegrees, Vec3 local) {
    const float r = yawDegrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return figure.localPosition() + Vec3(c * local.x + s * local.z, local.y, -s * local.x + c * local.z);
}

engine::GameObject& figureObject(const char* name, std::int32_t rosterId, float x) {
    engine::GameObject& o = engine::World::current().create(name);
    o.setLocalPosition(Vec3(x, 0.0f, 0.0f));
    o.setLocalRotation(engine::eulerDegrees(0.0f, kFacingCamera, 0.0f));
    o.add<engine::Animator>().setController(homePairController());
    dressAs(static_cast<std::size_t>(rosterId), o.add<engine::Figure>());
    return o;
}

std::shared_ptr<const engine::AnimatorController> ballController() {
    static const auto controller =
        std::make_shared<const engine::AnimatorController>(engine::AnimatorController{"BalonInicio", {"Quieto"}, {}});
    return controller;
}

}  // namespace

void homePairIds(std::int32_t storedLeft, std::int32_t storedRight, std::int32_t n, std::int32_t& left,
                 std::int32_t& right) {
    auto inRoster = [n](std::int32_t id) { return id >= 0 && id < n; };
    auto lowestOtherThan = [n](std::int32_t taken) {
        for (std::int32_t id = 0; id < n; ++id)
            if (id != taken) return id;
        return 0;
    };
    left = storedLeft;
    right = storedRight;
    if (left == 0 && right == 0) right = 1;
    if (!inRoster(left)) left = lowestOtherThan(inRoster(right) ? right : -1);
    if (!inRoster(right) || right == left) right = lowestOtherThan(left);
}

std::shared_ptr<const engine::AnimatorController> homePairController() {
    using Kind = engine::AnimatorParameter::Kind;
    static const auto controller = std::make_shared<const engine::AnimatorController>(engine::AnimatorController{
        "ParejaInicio", {"Idle"}, {{"Malabares", Kind::Bool, 0.0f}, {"Toque", Kind::Bool, 0.0f}}});
    return controller;
}

void HomePair::onCreate() {
    const auto n = static_cast<std::int32_t>(characterModels().size());
    homePairIds(engine::settings::getInt(keys::kSelCharIdLeft), engine::settings::getInt(keys::kSelCharIdRight), n,
                idIzquierda, idDerecha);
    izquierda = figureObject("ParejaIzquierda", idIzquierda, -kStandX);
    derecha = figureObject("ParejaDerecha", idDerecha, kStandX);

    engine::GameObject& ball = engine::World::current().create("BalonInicio");
    ball.setLocalScale(Vec3(2.0f * kBallRadius));
    engine::MeshRenderer& mesh = ball.add<engine::MeshRenderer>();
    mesh.mesh = engine::Mesh::Sphere;
    mesh.material.color = engine::Color(0.97f, 0.97f, 0.97f, 1.0f);
    // An animator at speed 0 makes the renderer roll the ball with its own movement only.
    engine::Animator& roll = ball.add<engine::Animator>();
    roll.setController(ballController());
    roll.speed = 0.0f;
    balon = ball;
    pose(0.0f);
}

void HomePair::onFrame() {
    // The selector shows its own previews on the same spots.
    const bool previews =
        engine::scene::find(names::kPersonajeIzquierda) || engine::scene::find(names::kPersonajeDerecha);
    for (engine::GameObject* o : {izquierda.get(), derecha.get(), balon.get()})
        if (o && o->activeSelf() == previews) o->setActive(!previews);
    if (previews) return;
    const float dt = engine::time::deltaTime();
    segundos += dt;
    if (segundos >= kTurnSeconds) {
        segundos -= kTurnSeconds;
        balonDerecha = !balonDerecha;
    }
    pose(dt);
}

void HomePair::pose(float dt) {
    engine::GameObject* left = izquierda.get();
    engine::GameObject* right = derecha.get();
    engine::GameObject* ball = balon.get();
    if (!left || !right || !ball) return;
    const float t = segundos;
    const bool flyingIn = home && home->flagToPlay;

    // Where each one looks: at the camera with a glance about, at each other for the pass, ahead into
    // the run once the camera flies in.
    auto lookingAbout = [t](float phase) { return kFacingCamera + 24.0f * std::sin(0.8f * t + phase); };
    const bool facingEachOther = t >= kFaceEachOther && t < kBallArrives + 0.3f;
    const bool juggling = !flyingIn && t >= kJuggleStart && t < kFaceEachOther;
    float targetLeft = facingEachOther ? 90.0f : lookingAbout(0.0f);
    float targetRight = facingEachOther ? -90.0f : lookingAbout(2.2f);
    // The holder watches the ball while it is in front of it.
    if (juggling || t < kFaceFront) (balonDerecha ? targetRight : targetLeft) = kFacingCamera;
    if (flyingIn) targetLeft = targetRight = 0.0f;
    const float follow = dt > 0.0f ? std::min(1.0f, dt * 6.0f) : 1.0f;
    yawIzquierda_ += wrapDegrees(targetLeft - yawIzquierda_) * follow;
    yawDerecha_ += wrapDegrees(targetRight - yawDerecha_) * follow;
    left->setLocalRotation(engine::eulerDegrees(0.0f, yawIzquierda_, 0.0f));
    right->setLocalRotation(engine::eulerDegrees(0.0f, yawDerecha_, 0.0f));

    engine::GameObject& holder = balonDerecha ? *right : *left;
    engine::GameObject& partner = balonDerecha ? *left : *right;
    const float holderYaw = balonDerecha ? yawDerecha_ : yawIzquierda_;
    const float partnerYaw = balonDerecha ? yawIzquierda_ : yawDerecha_;
    const bool kicking = !flyingIn && t >= kKick && t < kKickEnds;
    if (engine::Animator* a = holder.get<engine::Animator>()) {
        a->setBool("Malabares", juggling);
        a->setBool("Toque", kicking);
    }
    if (engine::Animator* a = partner.get<engine::Animator>()) {
        a->setBool("Malabares", false);
        a->setBool("Toque", false);
    }

    const Vec3 atHolder = inFrameOf(holder, holderYaw, Vec3(0.0f, kBallRadius, kBallAhead));
    Vec3 at = atHolder;
    if (juggling) {
        // Touches at the middle of each beat, the ball at its highest between two of them.
        const float s = t - kJuggleStart;
        const float beats = s / kJuggleBeat;
        const int beat = std::min(static_cast<int>(beats), kJuggleTouches - 1);
        const float within = beats - static_cast<float>(beat);
        const float fromBoundary = std::min(within, 1.0f - within);
        // The pose's right foot (its +x) takes the even beats; between touches the ball drifts across.
        const float footX = (beat % 2 == 0 ? 0.1f : -0.1f);
        const float nextFootX = -footX;
        float height = kContactHeight + kJuggleRise * (1.0f - 4.0f * fromBoundary * fromBoundary);
        float x = within < 0.5f ? footX : footX + (nextFootX - footX) * (within - 0.5f);
        if (beats < 0.5f) {
            // Flicked up off the grass into the first touch.
            height = kBallRadius + (kContactHeight - kBallRadius) * (beats / 0.5f);
            x = footX;
        } else if (beats > kJuggleTouches - 0.5f) {
            // After the last touch it drops back to the feet.
            const float fall = std::clamp((beats - (kJuggleTouches - 0.5f)) / 0.5f, 0.0f, 1.0f);
            height = kContactHeight + (kBallRadius - kContactHeight) * fall;
            x = footX * (1.0f - fall);
        }
        at = inFrameOf(holder, holderYaw, Vec3(x, height, 0.28f));
    } else if (!flyingIn && t >= kKick + kKickContact && t < kBallArrives) {
        const float rolled = easeOut((t - kKick - kKickContact) / (kBallArrives - kKick - kKickContact));
        const Vec3 atPartner = inFrameOf(partner, partnerYaw, Vec3(0.0f, kBallRadius, kBallAhead));
        at = atHolder + (atPartner - atHolder) * rolled;
    } else if (!flyingIn && t >= kBallArrives) {
        // Received: it waits at the partner's feet, the holder of the next turn.
        at = inFrameOf(partner, partnerYaw, Vec3(0.0f, kBallRadius, kBallAhead));
    }
    ball->setLocalPosition(at);
}

void HomePair::listFields(engine::Fields& f) const {
    f.add("home", home);
    f.add("izquierda", izquierda);
    f.add("derecha", derecha);
    f.add("balon", balon);
    f.add("idIzquierda", idIzquierda);
    f.add("idDerecha", idDerecha);
    f.add("segundos", segundos);
    f.add("balonDerecha", balonDerecha);
}

}  // namespace zintaro
