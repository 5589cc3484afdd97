// The background-music object's sound switch: with the sound off it silences each run scene once.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class sonidoFondo : public engine::ComponentOf<sonidoFondo> {
public:
    static constexpr const char* kTypeName = "sonidoFondo";

    bool conSinSonido = true;
    bool unaVez = true;

    void cambiaSonido();

    // The source beside it plays at the player's music volume.
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;
};

}  // namespace zintaro
