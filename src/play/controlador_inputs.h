// Reads the first touch and the back key each frame and turns a tap into a formation move and a pass.
#pragma once

#include "platform/engine.h"
#include "play/controlador_personajes.h"
#include "play/pelotica.h"

namespace zintaro {

class ControladorInputs : public engine::ComponentOf<ControladorInputs> {
public:
    static constexpr const char* kTypeName = "ControladorInputs";

    engine::Vec2 toquePosIni{0.0f};
    engine::Vec2 toquePosFin{0.0f};
    float distSlideHori = 0.0f;
    engine::Ref<ControladorPersonajes> controlPers;
    engine::Ref<pelotica> pelotaa;

    void onCreate() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
