// The home scene's state controller: home menu or selection menu, side panels over the chosen pair, fly-in.
#pragma once

#include "platform/engine.h"

namespace zintaro {

// One per home scene, on the object "StateController". The side panels `leftPart` and `rightPart`
// are UI elements anchored at the left edge of a parent that spans the whole canvas (anchor x = 0),
// so a local x in UI units is a distance from the screen's left edge: the camera's pixels are
// divided by the canvas scale (the same fit-the-screen scale the UI is drawn with) to get there.
class HomeController : public engine::ComponentOf<HomeController> {
public:
    static constexpr const char* kTypeName = "HomeController";

    engine::Ref<engine::GameObject> homeMenu;
    engine::Ref<engine::GameObject> selectionMenu;
    engine::Ref<engine::Camera> cam;
    float speed = 0.0f;
    engine::Ref<engine::GameObject> leftPart;
    engine::Ref<engine::Button> botonReset;
    // The selection menu's Back, which the back key presses while the selection is shown.
    engine::Ref<engine::Button> botonVolver;
    engine::Ref<engine::GameObject> rightPart;
    engine::Ref<engine::GameObject> leftCharacter;
    engine::Ref<engine::GameObject> rightCharacter;
    engine::Vec3 initialCamPos{0.0f};
    engine::Vec3 gameplayCamPos{0.0f};
    float initialCamField = 0.0f;
    float gameplayCamField = 0.0f;
    engine::Quat initialRotation = engine::identityRotation();
    engine::Quat gameplayCamRot = engine::identityRotation();
    float camLerpTime = 0.0f;
    bool flagToPlay = false;

    void ChangeState(int newState);
    void Play();
    void ResetStoredSettings();
    // The back key on the selection: its Back, as a press would. False when the selection is not shown.
    bool backFromSelection();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void listFields(engine::Fields& f) const override;
    void listOperations(engine::Operations& ops) override;

private:
    // "LastScene" holds "gameplay" only while the selection was opened from the run: this scene starts
    // on the selection because the run asked for it ("HomeState" 2 with "LastScene" "gameplay"). Any
    // other value, and the value at any later opening of the selection from a control of this scene,
    // becomes this scene's name, so the back controls return here. (A value of "gameplay" left by the
    // tutorial redirect or by an earlier visit to the selection is stale and is not kept.)
    void applyLastSceneRule();
    void followCharacters();
    void placeOver(engine::GameObject& panel, const engine::GameObject& character);
    void flyInStep();

    bool starting_ = false;
};

}  // namespace zintaro
