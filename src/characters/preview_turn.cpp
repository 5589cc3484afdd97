// The selector's previews facing the player, swaying, and turning round once when picked.
#include "characters/preview_turn.h"

#include <algorithm>
#include <cmath>

#include "common/stored_keys.h"

namespace zintaro {

namespace {

constexpr float kWait = 0.3f, kHalfTurn = 1.2f, kBackShown = 1.1f;

float easeInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float PreviewTurn::turnAfterPick(float seconds) {
    if (seconds < kWait) return 0.0f;
    seconds -= kWait;
    if (seconds < kHalfTurn) return 180.0f * easeInOut(seconds / kHalfTurn);
    seconds -= kHalfTurn;
    if (seconds < kBackShown) return 180.0f;
    seconds -= kBackShown;
    return 180.0f + 180.0f * easeInOut(seconds / kHalfTurn);
}

void PreviewTurn::face(Side& side, engine::GameObject* preview, float swayPhase, bool sway) {
    if (!preview) return;
    const engine::Handle now = preview->handle();
    // A new preview on a side that showed one already is a pick; the first ones simply stand there.
    if (now != side.shown) {
        side.sincePick = side.shown.slot != 0 ? 0.0f : kTurnSeconds;
        side.shown = now;
    }
    side.sincePick = std::min(side.sincePick + engine::time::deltaTime(), kTurnSeconds);
    engine::Figure* figure = preview->get<engine::Figure>();
    if (!figure) return;
    const float swaying = sway ? kSwayDegrees * std::sin(0.6f * seconds_ + swayPhase) : 0.0f;
    figure->turn = std::fmod(kFacingPlayer + turnAfterPick(side.sincePick) + swaying, 360.0f);
}

void PreviewTurn::onFrame() {
    const seleccionar* s = selector.get();
    if (!s) return;
    seconds_ += engine::time::deltaTime();
    // Less motion asked for: they face the player still, and only a pick turns one round.
    const bool sway = engine::settings::getInt(keys::kReducedMotion) != 1;
    face(left_, s->personajeSeleccionadoIzquierda.get(), 0.0f, sway);
    face(right_, s->personajeSeleccionadoDerecha.get(), 1.7f, sway);
}

}  // namespace zintaro
