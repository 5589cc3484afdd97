// The question before Reset: a panel with the question, Cancel (made first) and Erase.
#include "scenes/erase_confirmation.h"

#include "scenes/scene_ui.h"

namespace zintaro::home_parts {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::World;
using namespace scene_ui;

namespace {
// Erase is not the colour of every other button: it is the one that loses something.
const Color kEraseFace{0.9f, 0.36f, 0.3f, 1.0f};
}  // namespace

ConfirmationPanel& eraseConfirmation(World& w, GameObject& canvas, GameObject& menu, HomeController& home) {
    GameObject& layer = fullLayer(w, "eraseConfirmation", canvas);
    ConfirmationPanel& confirmation = layer.add<ConfirmationPanel>();
    GameObject& holder = fullLayer(w, "erasePanel", layer);
    holder.setActive(false);
    confirmation.panel = holder;
    confirmation.menu = menu;

    engine::Image& back = image(w, "eraseBackground", holder, Vec2(0.5f), Vec2(640.0f, 340.0f), {}, kPanelDark);
    back.cornerRadius = 24.0f;
    GameObject& panel = back.object();
    fixedText(w, "eraseQuestionText", panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -95.0f),
              "Erase your record, totals and characters?", 34.0f, Color(1.0f, 0.86f, 0.2f, 1.0f), 560.0f);
    confirmation.cancelButton = button(w, "eraseCancelButton", panel, Vec2(0.5f, 0.0f), Vec2(240.0f, 80.0f),
                                       Vec2(-140.0f, 75.0f), confirmation, "Cancel", "cancelText", "Cancel", 30.0f);
    button(w, "eraseButton", panel, Vec2(0.5f, 0.0f), Vec2(240.0f, 80.0f), Vec2(140.0f, 75.0f), home,
           "ResetStoredSettings", "eraseText", "Erase", 30.0f, std::nullopt, kEraseFace);
    return confirmation;
}

}  // namespace zintaro::home_parts
