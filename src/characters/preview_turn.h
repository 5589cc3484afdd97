// The selector's previews face the player and never stand still: each sways a little where it stands,
// and a character just picked turns slowly round once, showing the number on its back, then faces the
// player again. Drawing only: it sets the figures' facing, which no state or recording holds.
#pragma once

#include "characters/seleccionar.h"
#include "platform/engine.h"

namespace zintaro {

class PreviewTurn : public engine::ComponentOf<PreviewTurn> {
public:
    static constexpr const char* kTypeName = "PreviewTurn";
    // A figure at 0 faces up the pitch, away from the home camera; this faces the camera.
    static constexpr float kFacingPlayer = 180.0f;
    static constexpr float kSwayDegrees = 10.0f;
    // How long the turn after a pick lasts, in seconds.
    static constexpr float kTurnSeconds = 3.8f;

    engine::Ref<seleccionar> selector;

    // Degrees the picked character has turned from facing the player, `seconds` after the pick: a short
    // wait, half a turn, a second with its back to the player, the other half, then 360 for good.
    static float turnAfterPick(float seconds);

    void onFrame() override;

private:
    struct Side {
        engine::Handle shown;
        float sincePick = kTurnSeconds;
    };
    void face(Side& side, engine::GameObject* preview, float swayPhase, bool sway);
    Side left_, right_;
    float seconds_ = 0.0f;
};

}  // namespace zintaro
