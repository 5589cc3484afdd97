// In the tutorial the pair stops while a hint is read, and what it has already passed would stand between
// the camera and the runners: an obstacle behind the runners fades out as it goes on toward the camera.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class PassedFade : public engine::ComponentOf<PassedFade> {
public:
    static constexpr const char* kTypeName = "PassedFade";

    float desde = -0.3f;  // metres along the pitch (the runners at 0) where the fading begins
    float largo = 2.0f;   // metres over which it fades
    float minimo = 0.1f;  // how much of it still shows at the end

    // How much of an obstacle this far along the pitch shows.
    float opacityAt(float z) const;

    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
