// "What happened?": after a fall, the last three seconds of the run again, four times slower, seen from
// the side of the pitch, with the shapes of the runner and the obstacle that met drawn as outlines; the
// continue countdown waits, and the screen it came from comes back.
#pragma once

#include <vector>

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class WhatHappened : public engine::ComponentOf<WhatHappened> {
public:
    static constexpr const char* kTypeName = "WhatHappened";
    static constexpr int kFramesKept = 180;  // three seconds of frames
    static constexpr float kSlowdown = 4.0f;

    engine::Ref<ControladorJuego> juego;
    engine::Ref<engine::GameObject> camara;
    engine::Ref<engine::Button> botonOferta;    // on the continue offer
    engine::Ref<engine::Button> botonGameOver;  // on the game-over screen
    bool reproduciendo = false;

    void verQuePaso();
    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    struct Pose {
        engine::Vec3 position{0.0f};
        engine::Quat rotation = engine::identityRotation();
        bool active = false;
    };
    void capture();
    void show(int frame);
    void finish();
    void outline(engine::GameObject& target, engine::Color color);

    std::vector<engine::Ref<engine::GameObject>> tracked_;
    std::vector<Pose> ring_;  // kFramesKept rows of tracked_.size() poses
    int written_ = 0;         // frames captured so far
    std::vector<Pose> saved_;
    engine::Vec3 savedCameraPosition_{0.0f};
    engine::Quat savedCameraRotation_ = engine::identityRotation();
    float savedTimeScale_ = 1.0f;
    std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> hiddenScreens_;
    std::vector<engine::Ref<engine::GameObject>> outlines_;
    struct Follow {
        engine::Ref<engine::GameObject> edge;
        engine::Ref<engine::GameObject> target;
        engine::Vec3 offset{0.0f};
    };
    std::vector<Follow> follows_;
    float playhead_ = 0.0f;
};

}  // namespace zintaro
