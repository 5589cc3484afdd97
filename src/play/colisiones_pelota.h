// The ball's trigger volume: an obstacle that touches it sends the ball back to the other side.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class colisionesPelota : public engine::ComponentOf<colisionesPelota> {
public:
    static constexpr const char* kTypeName = "colisionesPelota";

    engine::Ref<engine::GameObject> pelota;
    engine::Ref<ControladorJuego> ctrl;

    void onTriggerEnter(engine::GameObject& other) override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
