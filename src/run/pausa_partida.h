// The run's pause: a corner button, the P key or a gamepad's start pause the world as losing focus
// does; a panel resumes (after a count of three), goes home or switches the sound.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class PausaPartida : public engine::ComponentOf<PausaPartida> {
public:
    static constexpr const char* kTypeName = "PausaPartida";

    // Scene values.
    engine::Ref<ControladorJuego> juego;
    engine::Ref<engine::GameObject> botonPausa;  // the corner button, hidden while paused and after the run's end
    engine::Ref<engine::GameObject> bloqueo;     // a screen-wide backdrop that takes every touch while it shows
    engine::Ref<engine::GameObject> panel;       // resume, home, sound
    engine::Ref<engine::GameObject> conSonido;   // the sound button's two faces: the one for the current state shows
    engine::Ref<engine::GameObject> sinSonido;
    engine::Ref<engine::Label> cuenta;              // the count before the run moves again
    engine::Ref<engine::GameObject> botonReanudar;  // breathes while the panel shows
    engine::Ref<engine::Label> titulo;              // fades gently in and out while the panel shows
    float segundosCuenta = 3.0f;

    // State.
    bool enPausa = false;
    float quedaCuenta = 0.0f;  // real seconds left of the count; 0 when not counting
    float escalaGuardada = 1.0f;
    // Real seconds the panel has shown: the world's clock stands still while paused, so the panel's
    // own motion runs on the real frame time. Not a listed field: it is looks, not the run's state.
    float segundosPanel = 0.0f;

    // One breath of the panel, in seconds; how far the Resume button grows; how far the title fades.
    static constexpr float kSegundosRespiro = 1.8f;
    static constexpr float kCrecimientoBoton = 0.05f;
    static constexpr float kDesvanecimientoTitulo = 0.3f;

    void Pausar();
    void Reanudar();
    void IrAInicio();
    void CambiarSonido();

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    void mostrarSonido();
    void respirar();
    void quietos();
};

}  // namespace zintaro
