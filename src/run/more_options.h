// The game-over screen's "More": a button that opens a folding panel of the less used ways on (sharing
// a run, the ghost, watching, "What happened?", the tutorial, more games). The button comes and goes
// with the game-over screen, and the panel is closed whenever the screen is not up.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class MoreOptions : public engine::ComponentOf<MoreOptions> {
public:
    static constexpr const char* kTypeName = "MoreOptions";

    engine::Ref<ControladorJuego> juego;
    engine::Ref<engine::GameObject> boton;    // "More"
    engine::Ref<engine::FoldingPanel> panel;  // what it opens

    // For the buttons: "More" opens the panel or closes it again, "Close" closes it.
    void togglePanel();
    void closePanel();

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

// "New record!" on the game-over screen: it pops in and keeps beating gently while shown; with less
// motion asked for it only fades in. Sits on the label's object.
class NewRecordCheer : public engine::ComponentOf<NewRecordCheer> {
public:
    static constexpr const char* kTypeName = "NewRecordCheer";

    float seconds = 0.0f;             // since it was shown
    engine::Ref<engine::Image> glow;  // a gold shine behind the label

    // The label's scale and its opacity `seconds` after it was shown.
    static float scaleAt(float seconds, bool reducedMotion);
    static float opacityAt(float seconds, bool reducedMotion);

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
