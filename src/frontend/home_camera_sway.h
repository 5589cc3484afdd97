// The home camera's slow sway: the view drifts a little from side to side and up and down, so the
// home screen never stands still; none with the reduced-motion option on. It also widens the view on a
// tall screen, so that a portrait phone still shows the whole pair.
#pragma once

#include "platform/engine.h"

namespace zintaro {

class HomeController;

// On the home camera's object. Sways about the pose the camera had when the scene started while the
// home menu is shown; it settles back to that pose for the selection menu (whose panels follow the
// previews) and leaves the camera alone from the moment the fly-in begins.
class HomeCameraSway : public engine::ComponentOf<HomeCameraSway> {
public:
    static constexpr const char* kTypeName = "HomeCameraSway";

    engine::Ref<HomeController> home;
    engine::Vec3 posicionBase{0.0f};
    engine::Quat rotacionBase = engine::identityRotation();
    float segundos = 0.0f;
    // 0 still, 1 the full sway: eased in and out, so the camera never jumps.
    float amplitud = 0.0f;
    // The stored reduced-motion option (read every frame: it can change on the home menu).
    bool quieta = false;

    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
};

// The vertical field of view that keeps the stage's width in sight on a screen of that aspect
// (width / height): 44 degrees, or wider on a narrow screen.
float homeFieldOfView(const engine::GameObject& camera, float aspect);

}  // namespace zintaro
