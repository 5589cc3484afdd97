// Home menu and selection menu, the side panels that follow the two previews, and the camera fly-in into a run.
#include "frontend/home_controller.h"

#include <algorithm>
#include <cmath>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "frontend/inicio.h"

namespace zintaro {

namespace {
// How close the camera must come to the run's pose, in each of the three tests, to count as arrived.
constexpr float kArrivalMargin = 0.05f;

// The scale the UI is drawn with.
float canvasScale(const engine::GameObject& panel) {
    // Divides screen pixels into canvas units. Without a canvas, or with a reference size that is
    // not positive, 1 leaves pixels as they are.
    const engine::Canvas* canvas = panel.getInParent<engine::Canvas>();
    if (!canvas || canvas->referenceSize.x <= 0.0f || canvas->referenceSize.y <= 0.0f) return 1.0f;
    const float w = static_cast<float>(engine::input::screenWidth());
    const float h = static_cast<float>(engine::input::screenHeight());
    return engine::canvasScale(engine::Vec2(w, h), canvas->referenceSize);
}
}  // namespace

void HomeController::onCreate() {
    // The pose of the run scene's camera, where the fly-in ends.
    gameplayCamPos = engine::Vec3(0.0f, 5.17f, -5.92f);
    gameplayCamField = 60.0f;
    gameplayCamRot = engine::eulerDegrees(19.49f, 0.0f, 0.0f);
}

void HomeController::onStart() {
    flagToPlay = false;
    // Stays up across both calls below, since ChangeState applies the rule again for states 1 and
    // 2. Lowered in between, the second pass would overwrite a "gameplay" that the first had kept.
    starting_ = true;
    applyLastSceneRule();
    ChangeState(engine::settings::getInt(keys::kHomeState));
    starting_ = false;
}

void HomeController::applyLastSceneRule() {
    // The one case that keeps the key: the scene is just starting, in state 2, and was entered
    // from the run, so back can still return there. Once the scene has started, opening the
    // selection menu stores this scene's name.
    const bool openedFromRun = starting_ && engine::settings::getInt(keys::kHomeState) == 2 &&
                               engine::settings::getText(keys::kLastScene) == "gameplay";
    if (!openedFromRun) engine::settings::setText(keys::kLastScene, engine::scene::currentName());
}

void HomeController::ChangeState(int newState) {
    // 1 and 2 both open the selection menu; any other value, including the 0 of a key never
    // written, shows the home menu.
    if (newState == 1 || newState == 2) {
        homeMenu->setActive(false);
        selectionMenu->setActive(true);
        applyLastSceneRule();
    } else {
        selectionMenu->setActive(false);
        homeMenu->setActive(true);
    }
}

// Records the pose the flight starts from, then raises the flag that makes onFrame move the
// camera. The same flag stops the home camera's sway, which would otherwise write its own pose
// over the flight's.
void HomeController::Play() {
    initialCamPos = cam->object().position();
    initialCamField = cam->fieldOfView;
    initialRotation = cam->object().rotation();
    camLerpTime = 0.0f;
    homeMenu->setActive(false);
    flagToPlay = true;
}

void HomeController::ResetStoredSettings() {
    // Erased before the load, so the next scene reads every key at its default, options and
    // records alike.
    engine::settings::eraseAll();
    engine::scene::load("logo");
}

bool HomeController::backFromSelection() {
    engine::Button* back = botonVolver.get();
    // Goes through the button's own click, so back does whatever the scene has set on it. False
    // when the button is missing or not live, or once the fly-in has begun.
    if (!back || !back->isLive() || flagToPlay) return false;
    return back->click();
}

void HomeController::onFrame() {
    followCharacters();
    if (flagToPlay) flyInStep();
}

void HomeController::followCharacters() {
    // Looked up by name on every frame, so a preview replaced by another object of that name is
    // followed too. While either is missing, both panels stay where they were.
    rightCharacter = engine::scene::find(names::kPersonajeDerecha);
    leftCharacter = engine::scene::find(names::kPersonajeIzquierda);
    if (!leftCharacter || !rightCharacter) return;
    placeOver(*leftPart, *leftCharacter);
    placeOver(*rightPart, *rightCharacter);
}

void HomeController::placeOver(engine::GameObject& panel, const engine::GameObject& character) {
    const float pixelX = cam->worldToScreenPoint(character.position()).x;
    const float scale = canvasScale(panel);
    float x = pixelX / scale;
    // A portrait phone shows the previews near its edges: the panel then stops where it is still whole.
    if (const engine::UIRect* rect = panel.get<engine::UIRect>()) {
        const float half = 0.5f * rect->size.x * panel.localScale().x;
        const float screenUnits = static_cast<float>(engine::input::screenWidth()) / scale;
        // Example: 1080 pixels at scale 2 are 540 units; a panel 300 wide has half 150, so x is
        // held within 150 to 390, and a preview at pixel 200 (x 100) puts it at 150. A panel as
        // wide as the screen or wider skips this, because the clamp's lower bound must not exceed
        // its upper one.
        if (screenUnits > 2.0f * half) x = std::clamp(x, half, screenUnits - half);
    }
    panel.setLocalPosition(engine::Vec3(x, panel.localPosition().y, 0.0f));
}

void HomeController::flyInStep() {
    engine::GameObject& camObject = cam->object();
    // Position, field of view and pitch must all be within the margin; turn and roll are not
    // compared.
    const bool arrived = glm::distance(gameplayCamPos, camObject.position()) < kArrivalMargin &&
                         std::fabs(gameplayCamField - cam->fieldOfView) < kArrivalMargin &&
                         std::fabs(engine::toEulerDegrees(gameplayCamRot).x -
                                   engine::toEulerDegrees(camObject.rotation()).x) < kArrivalMargin;
    if (arrived) {
        // The run is asked for on every frame until it replaces this scene; the load happens once.
        camObject.get<Inicio>()->Retry();
        return;
    }
    // The flight takes 1 / speed seconds: at speed 0.5, t is 0.5 after one second and 1 after two.
    // Clamping stops the camera exactly on the run's pose, and the next frame's test finds it
    // arrived.
    const float t = engine::clamp01(camLerpTime * speed);
    // Blended from the stored start rather than the current pose, so the movement is even and does
    // not slow down near the end.
    camObject.setPosition(initialCamPos + (gameplayCamPos - initialCamPos) * t);
    cam->fieldOfView = initialCamField + (gameplayCamField - initialCamField) * t;
    camObject.setRotation(engine::nlerp(initialRotation, gameplayCamRot, t));
    // Advanced last, so the first step uses t = 0 and the camera leaves from exactly where Play
    // found it.
    camLerpTime += engine::time::deltaTime();
}

void HomeController::listFields(engine::Fields& f) const {
    f.add("homeMenu", homeMenu);
    f.add("selectionMenu", selectionMenu);
    f.add("cam", cam);
    f.add("speed", speed);
    f.add("leftPart", leftPart);
    f.add("botonReset", botonReset);
    f.add("rightPart", rightPart);
    f.add("leftCharacter", leftCharacter);
    f.add("rightCharacter", rightCharacter);
    f.add("initialCamPos", initialCamPos);
    f.add("gameplayCamPos", gameplayCamPos);
    f.add("initialCamField", initialCamField);
    f.add("gameplayCamField", gameplayCamField);
    f.add("initialRotation", initialRotation);
    f.add("gameplayCamRot", gameplayCamRot);
    f.add("camLerpTime", camLerpTime);
    f.add("flagToPlay", flagToPlay);
}

void HomeController::listOperations(engine::Operations& ops) {
    ops.addWithInt("ChangeState", [this](int newState) { ChangeState(newState); });
    ops.add("Play", [this] { Play(); });
    ops.add("ResetStoredSettings", [this] { ResetStoredSettings(); });
}

}  // namespace zintaro
