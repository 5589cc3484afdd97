// The game-over screen's "More" panel following the screen, and the cheer of a new record.
#include "run/more_options.h"

#include <algorithm>
#include <cmath>

#include "common/stored_keys.h"
#include "run/controlador_juego.h"

namespace zintaro {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kPopSeconds = 0.35f;
constexpr float kBeatSeconds = 0.9f;

bool reducedMotion() { return engine::settings::getInt(keys::kReducedMotion) == 1; }
}  // namespace

void MoreOptions::onFrame() {
    const ControladorJuego* game = juego.get();
    const bool shown = game && game->gameover && game->gameover->object().activeSelf();
    if (engine::GameObject* b = boton.get(); b && b->activeSelf() != shown) b->setActive(shown);
    if (engine::FoldingPanel* p = panel.get(); p && !shown && p->isOpen()) p->close();
}

void MoreOptions::togglePanel() {
    if (engine::FoldingPanel* p = panel.get()) p->toggle();
}

void MoreOptions::closePanel() {
    if (engine::FoldingPanel* p = panel.get()) p->close();
}

void MoreOptions::listOperations(engine::Operations& ops) {
    ops.add("togglePanel", [this] { togglePanel(); });
    ops.add("closePanel", [this] { closePanel(); });
}

void MoreOptions::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("boton", boton);
    f.add("panel", panel);
}

float NewRecordCheer::scaleAt(float t, bool reduced) {
    if (reduced) return 1.0f;
    // From small past full size and back, then a slow beat.
    if (t < kPopSeconds) {
        // An ease that overshoots a little before it settles.
        const float u = t / kPopSeconds - 1.0f;
        constexpr float kBack = 1.70158f;
        return 0.4f + 0.6f * (1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u);
    }
    return 1.0f + 0.07f * std::sin((t - kPopSeconds) * kTwoPi / kBeatSeconds);
}

float NewRecordCheer::opacityAt(float t, bool reduced) {
    return reduced ? std::clamp(t / 0.5f, 0.0f, 1.0f) : std::clamp(t / 0.15f, 0.0f, 1.0f);
}

void NewRecordCheer::onStart() { seconds = 0.0f; }

void NewRecordCheer::onFrame() {
    // On the frame's own seconds: the run's end may have stopped the game's clock.
    seconds += engine::time::unscaledDeltaTime();
    const bool reduced = reducedMotion();
    const float s = scaleAt(seconds, reduced);
    object().setLocalScale(engine::Vec3(s, s, 1.0f));
    const float opacity = opacityAt(seconds, reduced);
    if (engine::Label* l = object().get<engine::Label>()) l->color.a = opacity;
    if (engine::Image* g = glow.get()) {
        // The shine breathes with the beat; with less motion it stays still once faded in.
        const float breath = reduced ? 0.5f : 0.5f + 0.5f * std::sin(seconds * kTwoPi / kBeatSeconds);
        g->color.a = opacity * (0.25f + 0.3f * breath);
    }
}

void NewRecordCheer::listFields(engine::Fields& f) const {
    f.add("seconds", seconds);
    f.add("glow", glow);
}

}  // namespace zintaro
