// The main menu: records, the sound switch, and the operations behind the menu's buttons.
#pragma once

#include <string>

#include "frontend/confirmation_panel.h"
#include "frontend/settings_panel.h"
#include "platform/engine.h"

namespace zintaro {

// In the home scene it sits on the camera's object, where the fly-in calls `Retry` when it ends.
// The record labels are optional; the sound buttons and both templates are scene values it needs.
class Inicio : public engine::ComponentOf<Inicio> {
public:
    static constexpr const char* kTypeName = "Inicio";

    engine::Ref<engine::Label> record;
    engine::Ref<engine::Label> metrosTotales;
    engine::Ref<engine::GameObject> eventosMediacion;
    const engine::Template* prefbMediacion = nullptr;
    engine::Ref<engine::GameObject> musicaPrincipal;
    const engine::Template* prefbmusica = nullptr;
    engine::Ref<engine::Button> conSonido;
    engine::Ref<engine::Button> sinSonido;
    bool sonido = true;
    // Optional: while the settings panel is open, the back key closes it instead of leaving the game.
    engine::Ref<SettingsPanel> ajustes;
    // Optional: while the question before erasing everything is open, the back key cancels it.
    engine::Ref<ConfirmationPanel> eraseConfirmation;

    void Retry();
    void creditos();
    void OtraVez();
    void selector();
    void Volver();
    void resetRecord();
    // The record and total lines from the stored values, in the player's language.
    void showRecords();
    void silenciar();
    void salir();
    void ShowMoreGames();

    void onStart() override;
    void onFrame() override;
    void onPause(bool paused) override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void showSoundOn();
    void showSoundOff();
};

// The texts of the two record labels.
std::string recordText(int metres);
std::string totalText(int metres);

}  // namespace zintaro
