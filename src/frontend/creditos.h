// The credits scroller: the block of credits rises by half a unit every frame, without end.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class creditos : public engine::ComponentOf<creditos> {
public:
    static constexpr const char* kTypeName = "creditos";

    engine::Vec3 posicion{0.0f};
    engine::Ref<engine::GameObject> todos2;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
