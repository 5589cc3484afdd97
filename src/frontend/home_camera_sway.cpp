// The home camera's sway: a slow drift made of three sines of unrelated periods, so it never repeats
// in an obvious way, eased in and out.
#include "frontend/home_camera_sway.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/stored_keys.h"
#include "frontend/home_controller.h"

namespace zintaro {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Sideways and up-and-down drift in world units, the turn in degrees.
constexpr float kSideways = 0.35f, kSidewaysPeriod = 11.0f;
constexpr float kUpDown = 0.08f, kUpDownPeriod = 7.0f;
constexpr float kTurn = 1.2f, kTurnPeriod = 13.0f;
// Seconds for the sway to grow from nothing to full, or to settle.
constexpr float kEaseSeconds = 1.5f;
// The narrowest view, in vertical degrees: on a wide screen the pair stands between the records and
// the Play button.
constexpr float kFieldOfView = 44.0f;
// Half the width of the stage that must stay in view: the pair, the ball at their feet and the sway.
constexpr float kStageHalfWidth = 2.4f;
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
}  // namespace

float homeFieldOfView(const engine::GameObject& camera, float aspect) {
    // Depth of the pair's spot (the stage's centre at chest height) along the camera's view.
    const engine::Vec3 toStage = engine::Vec3(0.0f, 1.0f, 0.0f) - camera.position();
    const float depth = std::max(1.0f, glm::dot(toStage, camera.rotation() * engine::Vec3(0.0f, 0.0f, 1.0f)));
    const float halfHeight = kStageHalfWidth / depth / std::max(aspect, 0.1f);
    return std::max(kFieldOfView, 2.0f * std::atan(halfHeight) * kDegrees);
}

void HomeCameraSway::onStart() {
    posicionBase = object().localPosition();
    rotacionBase = object().localRotation();
    quieta = engine::settings::getInt(keys::kReducedMotion) == 1;
}

void HomeCameraSway::onFrame() {
    const HomeController* h = home.get();
    if (h && h->flagToPlay) return;
    const float aspect = static_cast<float>(engine::input::screenWidth()) /
                         static_cast<float>(std::max(1, engine::input::screenHeight()));
    if (engine::Camera* lens = object().get<engine::Camera>()) lens->fieldOfView = homeFieldOfView(object(), aspect);
    // Read every frame: the option can be switched on the home menu itself.
    quieta = engine::settings::getInt(keys::kReducedMotion) == 1;
    if (quieta) {
        amplitud = 0.0f;
        object().setLocalPosition(posicionBase);
        object().setLocalRotation(rotacionBase);
        return;
    }
    const float dt = engine::time::deltaTime();
    const bool homeMenuShown = !h || (h->homeMenu && h->homeMenu->activeSelf());
    amplitud = std::clamp(amplitud + (homeMenuShown ? dt : -dt) / kEaseSeconds, 0.0f, 1.0f);
    segundos += dt;
    const float eased = amplitud * amplitud * (3.0f - 2.0f * amplitud);
    const engine::Vec3 drift(kSideways * std::sin(kTwoPi * segundos / kSidewaysPeriod),
                             kUpDown * std::sin(kTwoPi * segundos / kUpDownPeriod), 0.0f);
    object().setLocalPosition(posicionBase + drift * eased);
    const float turn = kTurn * eased * std::sin(kTwoPi * segundos / kTurnPeriod);
    object().setLocalRotation(engine::eulerDegrees(0.0f, turn, 0.0f) * rotacionBase);
}

void HomeCameraSway::listFields(engine::Fields& f) const {
    f.add("home", home);
    f.add("posicionBase", posicionBase);
    f.add("rotacionBase", rotacionBase);
    f.add("segundos", segundos);
    f.add("amplitud", amplitud);
    f.add("quieta", quieta);
}

}  // namespace zintaro
