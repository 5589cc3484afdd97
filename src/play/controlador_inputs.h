// Reads the first touch (or, in two-thumb play, every finger that comes down) and the back key each
// frame and turns a tap into a formation move and a pass.
#pragma once

#include <array>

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
    // Two-thumb play (the stored option, read when the run scene is built): every finger that comes
    // down in a frame is a tap, in the order of the touch list; otherwise only the first touch counts.
    // A replay sets it, since its touches are exactly the taps the recording counted.
    bool dosPulgares = false;

    // The taps of this frame, as the input reader counts them.
    static constexpr int kMaxTaps = 10;
    struct Taps {
        std::array<engine::Vec2, kMaxTaps> at{};
        int count = 0;
    };
    static Taps tapsThisFrame(bool everyFinger);

    void onCreate() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

}  // namespace zintaro
