// The pitch's scrolling texture: the runners stay put while the grass moves under them.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class runtexture : public engine::ComponentOf<runtexture> {
public:
    static constexpr const char* kTypeName = "runtexture";

    float Escala_velocidad = 0.0f;
    engine::Ref<engine::MeshRenderer> rend;
    float velocidad = 0.0f;

    void actualizarVelocidad(float speed);

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
