// Starts the ad-mediation kit and passes the application's pauses and resumes to it.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class inicioMediacion : public engine::ComponentOf<inicioMediacion> {
public:
    static constexpr const char* kTypeName = "inicioMediacion";

    void onStart() override;
    void onPause(bool paused) override;
};

}  // namespace zintaro
