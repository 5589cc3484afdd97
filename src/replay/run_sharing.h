// Sharing runs from the game-over screen: the run just played goes to the clipboard as a short text, and
// a run pasted from a friend is kept as the run the ghost races.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class RunSharing : public engine::ComponentOf<RunSharing> {
public:
    static constexpr const char* kTypeName = "RunSharing";

    engine::Ref<ControladorJuego> juego;
    engine::Ref<engine::Button> exportButton;
    engine::Ref<engine::Button> importButton;
    engine::Ref<engine::Button> ghostButton;
    engine::Ref<engine::Button> watchButton;
    engine::Ref<engine::Label> mensaje;

    // The newest recorded run, as text, to the clipboard.
    void exportRun();
    // A run's text from the clipboard, checked and kept; bad text is refused on the message label.
    void importRun();
    // Flips the stored setting that hides the ghost.
    void toggleGhost();
    // Plays the imported run again (or, with none, the longest stored one), for watching only.
    void watchRun();

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void say(const std::string& text);
};

}  // namespace zintaro
