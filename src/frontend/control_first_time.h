// The home canvas's intro animation, played on the first visit of the home scene in each launch.
#pragma once

#include "platform/engine.h"

namespace zintaro {

// Sits on the canvas object, whose animator has the state "canvasInicio".
class ControlFirstTime : public engine::ComponentOf<ControlFirstTime> {
public:
    static constexpr const char* kTypeName = "ControlFirstTime";
    void onStart() override;
};

}  // namespace zintaro
