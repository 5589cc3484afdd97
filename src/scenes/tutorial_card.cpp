// The tutorial card of the run scene: a dimmed screen, a panel with the reason and the distance, and
// "Go on" where the thumb is.
#include "scenes/tutorial_card.h"

#include "scenes/scene_ui.h"

namespace zintaro::run_parts {

using engine::Color;
using engine::Vec2;
using namespace scene_ui;

void tutorialCard(engine::World& w, engine::GameObject& canvas, ControladorJuego& game) {
    engine::GameObject& card = fullLayer(w, "tarjetaTutorial", canvas);
    // The dim backdrop is a panel: it takes every touch, so nothing of the run behind it is pressed.
    image(w, "fondoTarjetaTutorial", card, Vec2(0.5f), Vec2(1280.0f, 720.0f), {}, Color(0.0f, 0.0f, 0.0f, 0.45f))
        .object()
        .get<engine::UIRect>()
        ->stretch = true;
    engine::Image& panel =
        image(w, "panelTarjetaTutorial", card, Vec2(0.5f), Vec2(660.0f, 300.0f), Vec2(0.0f, 40.0f), kPanelDark);
    panel.cornerRadius = 24.0f;
    placeInPortrait(panel, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 80.0f), Vec2(660.0f, 340.0f));
    fixedText(w, "practisePassingText", panel.object(), Vec2(0.5f), Vec2(0.0f, 70.0f), "Let's practise passing first",
              44.0f, Color(1.0f, 0.86f, 0.2f, 1.0f), 600.0f);
    engine::Label& distance =
        label(w, "distanciaTarjeta", panel.object(), Vec2(0.5f), Vec2(0.0f, -35.0f), "0 mts", 64.0f);
    engine::Button& goOn = button(w, "botonTarjetaTutorial", card, Vec2(0.5f, 0.0f), Vec2(400.0f, 100.0f),
                                  Vec2(0.0f, 110.0f), game, "irAlTutorial", "goOnText", "Go on", 36.0f);
    placeInPortrait(goOn, Vec2(0.5f, 0.0f), Vec2(0.5f), Vec2(0.0f, 160.0f), Vec2(520.0f, 120.0f));
    game.tarjetaTutorial = card;
    game.distanciaTarjeta = distance;
    card.setActive(false);
}

}  // namespace zintaro::run_parts
