// The menu idle-animation picker carried by every character model; the run's line-up removes it.
#pragma once

#include "platform/animation/animation.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace zintaro {

// Every `time` + 1 frames picks one of the idle animations 1 to 3 (the very first pick may be 0)
// into the animator's "NumeroRamdom", holds it for 40 frames, then sets the parameter back to 0.
class animacionesInicio : public engine::ComponentOf<animacionesInicio> {
public:
    static constexpr const char* kTypeName = "animacionesInicio";

    int time = 0;
    int animacion_Random = 0;
    int countdown = 0;
    engine::Ref<engine::Animator> animator;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;

private:
    void pick(int lowest);
};

}  // namespace zintaro
