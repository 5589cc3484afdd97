// The home-state controller: which menu opens, the "LastScene" rule, the side panels, the fly-in, and the
// reset with the question before it.
#include "frontend/home_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/front_end_fixture.h"
#include "frontend/inicio.h"

namespace {

using zintaro::HomeController;

// Drives the home scene through stored settings, button presses and direct controller calls, then
// reads back which menu is shown, what was stored and where the camera and panels stand. Settings
// such as "HomeState" and "LastScene" have to be stored before the scene loads, because loading is
// when the controller acts on them. Fields such as speed are set after loading, on the controller
// that the load created. Time passes only as the tests run frames, which lets them name the exact
// frame on which the fly-in ends.
class HomeControllerTest : public zintaro::testing::FrontEndTest {
protected:
    // Runs one frame after loading, so tests look at home once its scripts have had a frame. It
    // returns void because ASSERT_TRUE can only be used in a void function.
    void loadHome() {
        ASSERT_TRUE(world->loadSceneNow("inicio"));
        frames();
    }
    // Looked up again on each call, so a test that loads home several times reaches the controller
    // of the current scene.
    static HomeController& home() { return on<HomeController>("StateController"); }
    static engine::Camera& camera() { return on<engine::Camera>("Main Camera"); }
    // The pose in which a fly-in must end: position, field of view and x angle. The y and z angles
    // are left out, as they play no part in deciding arrival.
    static void expectOnRunPose(const engine::Camera& cam) {
        const engine::Vec3 p = cam.object().position();
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.y, 5.17f, 1e-4f);
        EXPECT_NEAR(p.z, -5.92f, 1e-4f);
        EXPECT_NEAR(cam.fieldOfView, 60.0f, 1e-4f);
        EXPECT_NEAR(engine::toEulerDegrees(cam.object().rotation()).x, 19.49f, 1e-3f);
    }
};

// The negative values and 3 show that a number outside the known states falls back to the home
// menu. Exactly one of the two menus is shown in each case.
TEST_F(HomeControllerTest, OnlyHomeStatesOneAndTwoOpenTheSelectionMenu) {
    const struct {
        int homeState;
        bool selection;
    } cases[] = {{-1, false}, {0, false}, {3, false}, {-7, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.homeState);
        engine::settings::setInt("HomeState", c.homeState);
        loadHome();
        EXPECT_EQ(shown("selectionMenu"), c.selection);
        EXPECT_EQ(shown("homeMenu"), !c.selection);
        // The previews exist only once the selection has opened.
        EXPECT_EQ(shown("PersonajeIzquierda"), c.selection);
        // Opening a menu from the stored state must not use that state up: a stored 2 is still 2
        // afterwards.
        EXPECT_EQ(engine::settings::getInt("HomeState"), c.homeState);
    }
}

// The stored -1 outlives both ChangeState calls, so the last loadHome opens the home menu from
// storage and not from the state last chosen on screen.
TEST_F(HomeControllerTest, AStateChosenFromAControlIsNotStored) {
    engine::settings::setInt("HomeState", -1);
    loadHome();
    ASSERT_TRUE(click("botonJugar"));  // ChangeState(1)
    EXPECT_TRUE(shown("selectionMenu"));
    EXPECT_FALSE(shown("homeMenu"));
    EXPECT_EQ(engine::settings::getInt("HomeState"), -1);
    home().ChangeState(0);
    EXPECT_TRUE(shown("homeMenu"));
    EXPECT_FALSE(shown("selectionMenu"));
    loadHome();
    EXPECT_TRUE(shown("homeMenu"));
}

// "gameplay" is kept only when the run opened the selection ("HomeState" 2 with "LastScene" "gameplay");
// a "gameplay" left by the tutorial redirect, and any opening of the selection from a control here,
// make back return home.
TEST_F(HomeControllerTest, LastSceneKeepsGameplayOnlyWhenTheRunOpenedTheSelection) {
    // Each row gives the two stored values and the "LastScene" expected after loading. {2,
    // "gameplay"} is the one row that keeps "gameplay"; changing either half, as in {1,
    // "gameplay"} or {2, "Tutorial"}, gives "inicio".
    const struct {
        int homeState;
        const char* stored;
        const char* atStart;
    } cases[] = {
        {2, "gameplay", "gameplay"}, {0, "gameplay", "inicio"}, {-1, "gameplay", "inicio"}, {1, "gameplay", "inicio"},
        {2, "caca", "inicio"},       {2, "Tutorial", "inicio"}, {0, "", "inicio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.homeState) + " " + c.stored);
        engine::settings::setInt("HomeState", c.homeState);
        engine::settings::setText("LastScene", c.stored);
        loadHome();
        EXPECT_EQ(engine::settings::getText("LastScene"), c.atStart);
        // Asking for state 2 here differs from loading with a stored 2: even in the first row,
        // where loading kept "gameplay", the call turns it into "inicio".
        home().ChangeState(2);
        EXPECT_EQ(engine::settings::getText("LastScene"), "inicio");
    }
}

TEST_F(HomeControllerTest, SidePanelsFollowTheCharactersAcrossOnly) {
    engine::settings::setInt("HomeState", 2);
    loadHome();
    engine::GameObject& left = *home().leftPart;
    engine::GameObject& right = *home().rightPart;
    const float y = left.localPosition().y;
    frames();
    // The canvas fits its 800 x 800 units into 1280 x 720 pixels at 0.9 pixels a unit.
    const float scale = 720.0f / 800.0f;
    // worldToScreenPoint gives pixels while the panels are placed in canvas units, hence the
    // division by scale below: pixel 450 would be unit 500. The 640 in the checks is the middle of
    // the 1280-pixel width.
    const float leftPixels = camera().worldToScreenPoint(object("PersonajeIzquierda").position()).x;
    const float rightPixels = camera().worldToScreenPoint(object("PersonajeDerecha").position()).x;
    EXPECT_LT(leftPixels, 640.0f);
    EXPECT_GT(rightPixels, 640.0f);
    EXPECT_NEAR(left.localPosition().x, leftPixels / scale, 1e-3f);
    EXPECT_NEAR(right.localPosition().x, rightPixels / scale, 1e-3f);
    EXPECT_EQ(left.localPosition().y, y);
    EXPECT_EQ(left.localPosition().z, 0.0f);
    EXPECT_EQ(home().leftCharacter.get(), &object("PersonajeIzquierda"));

    // Without both characters the panels stay where they are.
    engine::scene::destroy(object("PersonajeDerecha"));
    // The left character still exists, so this shows that one missing character stops both panels.
    // The 5 is an arbitrary place that a panel still following its character would leave within
    // the frame.
    left.setLocalPosition(engine::Vec3(5.0f, y, 0.0f));
    frames();
    EXPECT_EQ(left.localPosition().x, 5.0f);
}

TEST_F(HomeControllerTest, OnAPortraitPhoneTheSidePanelsStayWholeOnScreen) {
    // A 390 x 844 phone at three device pixels a point: the previews stand near the edges.
    engine::input::setScreenSize(1170, 2532);
    engine::settings::setInt("HomeState", 2);
    loadHome();
    frames();
    // On this tall screen the width sets the scale, 1170 / 800 = 1.4625 pixels a unit, where the
    // wide screen takes it from the height.
    const float scale = 1170.0f / 800.0f;
    float centres[2] = {};
    int i = 0;
    for (engine::GameObject* panel : {home().leftPart.get(), home().rightPart.get()}) {
        // Half the panel's drawn width in pixels. Its local scale counts too, so a panel shrunk to
        // fit is measured as it appears.
        const float half = 0.5f * panel->get<engine::UIRect>()->size.x * panel->localScale().x * scale;
        const float centre = panel->localPosition().x * scale;
        EXPECT_GE(centre - half, -1e-3f);
        EXPECT_LE(centre + half, 1170.0f + 1e-3f);
        centres[i++] = centre;
    }
    // Keeping the panels on screen must not swap them or put them on the same spot.
    EXPECT_LT(centres[0], centres[1]);
    engine::input::setScreenSize(1280, 720);
}

TEST_F(HomeControllerTest, FlyInAtHalfSpeedReachesTheRunPoseOnFrame121AndAsksForTheRunOnFrame122) {
    engine::settings::setInt("HomeState", 2);
    loadHome();
    home().speed = 0.5f;
    // Start position and field are read before Play, since the flight changes both and the halfway
    // values are worked out from them.
    const engine::Vec3 start = camera().object().position();
    const float startField = camera().fieldOfView;
    home().Play();
    EXPECT_FALSE(shown("homeMenu"));
    EXPECT_TRUE(home().flagToPlay);
    EXPECT_EQ(home().initialCamPos, start);
    frames(61);  // the 61st frame uses t = 60/60 x 0.5
    const engine::Vec3 halfway = start + (home().gameplayCamPos - start) * 0.5f;
    EXPECT_NEAR(glm::distance(camera().object().position(), halfway), 0.0f, 1e-3f);
    EXPECT_NEAR(camera().fieldOfView, startField + (60.0f - startField) * 0.5f, 1e-3f);
    // This makes 120 frames. The 120th uses t = 119/60 x 0.5, about 0.992, so the camera is still
    // short of the pose; the 121st uses exactly 1.
    frames(59);
    EXPECT_EQ(world->sceneName(), "inicio");
    // The key appears together with the request for the run, so its absence shows that nothing has
    // been asked for yet. hasKey tells a missing key from a stored 0.
    EXPECT_FALSE(engine::settings::hasKey("AlreadyAddedMeters"));
    frames();  // 121st
    expectOnRunPose(camera());
    EXPECT_EQ(world->sceneName(), "inicio");
    frames();  // 122nd: arrived, Retry
    EXPECT_EQ(world->sceneName(), "gameplay");
    EXPECT_TRUE(engine::settings::hasKey("AlreadyAddedMeters"));
    EXPECT_EQ(engine::settings::getInt("AlreadyAddedMeters"), 0);
}

// Arrival is tested with a margin, not for equality: z is off by 0.02, the field by 0.04 and, on
// the second pass, the x angle by 0.02, yet one frame is enough.
TEST_F(HomeControllerTest, ACameraAlreadyOnTheRunPoseAsksForTheRunOnTheFirstFrame) {
    loadHome();
    // Only the x angle counts: turns about y and z do not hold the arrival up.
    for (const engine::Vec3 angles : {engine::Vec3(19.49f, 0.0f, 0.0f), engine::Vec3(19.47f, 35.0f, 12.0f)}) {
        SCOPED_TRACE(angles.y);
        // The previous pass ended in the run, so home has to be loaded again to get its camera
        // back.
        loadHome();
        engine::GameObject& cam = camera().object();
        cam.setPosition(engine::Vec3(0.0f, 5.17f, -5.9f));
        cam.setRotation(engine::eulerDegrees(angles.x, angles.y, angles.z));
        camera().fieldOfView = 60.04f;
        home().Play();
        frames();
        EXPECT_EQ(world->sceneName(), "gameplay");
    }
}

TEST_F(HomeControllerTest, AnXAngleOffByTheMarginHoldsTheArrivalUp) {
    loadHome();
    engine::GameObject& cam = camera().object();
    cam.setPosition(engine::Vec3(0.0f, 5.17f, -5.92f));
    // Position and field match exactly, leaving the angle, 0.11 degrees from 19.49, as the only
    // thing that can delay the run.
    cam.setRotation(engine::eulerDegrees(19.6f, 0.0f, 0.0f));
    camera().fieldOfView = 60.0f;
    // At speed 1 the flight takes 60 frames' worth of time, so arrival is seen on about the 62nd
    // frame and the limit of 100 below leaves room.
    home().speed = 1.0f;
    home().Play();
    frames();
    EXPECT_EQ(world->sceneName(), "inicio");
    framesUntilScene("gameplay", 100);
    EXPECT_EQ(world->sceneName(), "gameplay");
}

// One press of Reset erases nothing: it asks, over a hidden menu, and Cancel or the back key leave
// everything as it was. Only Erase after it erases.
TEST_F(HomeControllerTest, ResetAsksFirstAndOnlyEraseErasesEverythingAndStartsAgain) {
    ASSERT_TRUE(world->loadSceneNow("logo"));
    ASSERT_TRUE(framesUntilScene("inicio"));
    frames();
    // None of these values is what a fresh start gives, so both a reset and the lack of one can be
    // seen. The stored "HomeState" 2 would open the selection after the restart if it survived the
    // erasing.
    engine::settings::setInt("record", 321);
    engine::settings::setInt("metrosTotales", 4321);
    engine::settings::setInt("selCharIdLeft", 3);
    engine::settings::setInt("selCharIdRight", 4);
    engine::settings::setInt("tutorial", 2);
    engine::settings::setInt("HomeState", 2);
    // Called after the question appears, after Cancel and after the back key, so each step is held
    // to the same untouched values.
    const auto expectNothingErased = [&] {
        EXPECT_EQ(world->sceneName(), "inicio");
        EXPECT_EQ(engine::settings::getInt("record"), 321);
        EXPECT_EQ(engine::settings::getInt("metrosTotales"), 4321);
        EXPECT_EQ(engine::settings::getInt("selCharIdLeft"), 3);
        EXPECT_EQ(engine::settings::getInt("tutorial"), 2);
    };
    ASSERT_TRUE(click("botonReset"));
    frames();
    expectNothingErased();
    EXPECT_TRUE(shown("erasePanel"));
    EXPECT_FALSE(shown("homeMenu")) << "nothing behind the question takes a press";
    EXPECT_EQ(text("eraseQuestionText"), "Erase your record, totals and characters?");
    // Compares addresses: the panel's cancelButton field must refer to the very object found by
    // name in the scene.
    EXPECT_EQ(&on<zintaro::ConfirmationPanel>("eraseConfirmation").cancelButton->object(),
              engine::scene::find("eraseCancelButton"))
        << "Cancel is where a key press starts";
    ASSERT_TRUE(click("eraseCancelButton"));
    frames();
    expectNothingErased();
    EXPECT_FALSE(shown("erasePanel"));
    EXPECT_TRUE(shown("homeMenu"));

    ASSERT_TRUE(click("botonReset"));
    // The key is queued right after the press, with no frame between, so the question must already
    // be able to take it on the next frame.
    engine::input::queueKeyPress(engine::input::Key::Escape);
    frames();
    expectNothingErased();
    EXPECT_FALSE(shown("erasePanel"));
    EXPECT_FALSE(world->quitRequested()) << "the back key cancelled the question";

    ASSERT_TRUE(click("botonReset"));
    frames();
    ASSERT_TRUE(click("eraseButton"));
    frames();
    // Erasing leads back to the launch scene, not straight to home, so the test then waits for
    // home to be loaded anew.
    EXPECT_EQ(world->sceneName(), "logo");
    ASSERT_TRUE(framesUntilScene("inicio"));
    frames();
    EXPECT_EQ(engine::settings::getInt("record"), 0);
    EXPECT_EQ(engine::settings::getInt("metrosTotales"), 0);
    EXPECT_EQ(engine::settings::getInt("tutorial"), 0);
    EXPECT_TRUE(shown("homeMenu"));
    // In the player's language, which the launch scene has loaded.
    EXPECT_EQ(text("record"), zintaro::recordText(0));
    EXPECT_EQ(text("metrosTotales"), zintaro::totalText(0));
    EXPECT_EQ(on<engine::Animator>("Canvas").state(), "canvasInicio");
    // Opening the selection brings back the starting pair, 0 on the left and 1 on the right, in
    // place of the stored 3 and 4. The sides start on different characters.
    ASSERT_TRUE(click("botonPersonajes"));
    EXPECT_EQ(engine::settings::getInt("selCharIdLeft"), 0);
    EXPECT_EQ(engine::settings::getInt("selCharIdRight"), 1);
    EXPECT_EQ(text("nombreIzquierda"), "Vavo");
}

}  // namespace
