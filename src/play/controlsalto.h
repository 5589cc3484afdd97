// Drives a jump and a turn animation parameter from the arrow keys.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class controlsalto : public engine::ComponentOf<controlsalto> {
public:
    static constexpr const char* kTypeName = "controlsalto";

    engine::Ref<engine::Animator> animator;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
