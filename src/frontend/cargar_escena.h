// A back control for the front-end scenes that have no home controller of their own to send them home.
#pragma once

#include <string>

#include "platform/engine.h"

namespace zintaro {

// `Cargar` loads `escena`. Used where "LastScene" cannot be trusted: the character selector scene
// holds a home controller, which rewrites the key with the selector scene's own name, so a back
// through the key would load the same scene again.
class CargarEscena : public engine::ComponentOf<CargarEscena> {
public:
    static constexpr const char* kTypeName = "CargarEscena";

    std::string escena;
    // The back key (Escape) does what the control does, for scenes with no other use for it.
    bool conTeclaAtras = false;

    void Cargar();

    void onFrame() override;

    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
