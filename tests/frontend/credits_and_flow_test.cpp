// The credits scroller, the label mirror, the selector scene, and the whole road from launch to run and back.
#include <gtest/gtest.h>

#include "characters/personajes_en_juego.h"
#include "characters/seleccionar.h"
#include "frontend/creditos.h"
#include "frontend/equals_text.h"
#include "frontend/front_end_fixture.h"
#include "frontend/home_controller.h"

namespace {

class FrontEndFlowTest : public zintaro::testing::FrontEndTest {};

TEST_F(FrontEndFlowTest, TheCreditsRiseHalfAUnitEveryFrameWhateverTheFrameLasts) {
    ASSERT_TRUE(world->loadSceneNow("creditos"));
    engine::GameObject& block = object("todos2");
    const engine::Vec3 start = block.position();
    frames(10);
    EXPECT_NEAR(block.position().y, start.y + 5.0f, 1e-4f);
    world->runFrame(0.25);
    EXPECT_NEAR(block.position().y, start.y + 5.5f, 1e-4f);
    EXPECT_EQ(block.position().x, start.x);
    EXPECT_EQ(on<zintaro::creditos>("Creditos").posicion, block.position());
    ASSERT_TRUE(click("botonVolverCreditos"));
    frames();
    EXPECT_EQ(world->sceneName(), "inicio");
}

TEST_F(FrontEndFlowTest, TheBackKeyOnTheCreditsGoesHomeAsItsButtonDoes) {
    ASSERT_TRUE(world->loadSceneNow("creditos"));
    frames();
    engine::input::queueKeyPress(engine::input::Key::Escape);
    ASSERT_TRUE(framesUntilScene("inicio", 5));
    EXPECT_FALSE(world->quitRequested());
    frames();
    EXPECT_TRUE(shown("homeMenu"));
}

// A beginner's short run sends them to the tutorial, which leaves "LastScene" at "gameplay"; from home,
// the selection's back must still come back home, whichever button opened it.
TEST_F(FrontEndFlowTest, AfterTheTutorialRedirectTheSelectionsBackReturnsHome) {
    for (const char* opener : {"botonJugar", "botonPersonajes"}) {
        SCOPED_TRACE(opener);
        // So that the run re-entered on the second round does not redirect by itself.
        engine::settings::setInt("tutorial", 100);
        ASSERT_TRUE(world->loadSceneNow("logo"));
        ASSERT_TRUE(framesUntilScene("inicio", 5));
        world->loadScene("gameplay");
        frames(2);
        ASSERT_EQ(world->sceneName(), "gameplay");
        juego().saltaTuto();  // what a run of 14 metres or less does at its end
        engine::scene::load("Tutorial");
        ASSERT_TRUE(framesUntilScene("Tutorial", 5));
        ASSERT_EQ(engine::settings::getText("LastScene"), "gameplay");
        engine::input::queueKeyPress(engine::input::Key::Escape);
        ASSERT_TRUE(framesUntilScene("inicio", 5));
        frames();
        ASSERT_TRUE(shown("homeMenu"));
        ASSERT_TRUE(click(opener));
        frames();
        ASSERT_TRUE(shown("selectionMenu"));
        ASSERT_TRUE(click("botonVolverSeleccion"));
        ASSERT_TRUE(framesUntilScene("inicio", 5));
        frames();
        EXPECT_EQ(world->sceneName(), "inicio");
        EXPECT_TRUE(shown("homeMenu"));
    }
}

TEST_F(FrontEndFlowTest, TheMirrorFollowsItsSourceLabel) {
    engine::Label& source = world->create("fuente").add<engine::Label>();
    source.text = "Zintaro";
    engine::GameObject& copy = world->create("copia");
    engine::Label& mirror = copy.add<engine::Label>();
    copy.add<zintaro::EqualsText>()._A_copiar = source;
    frames();
    EXPECT_EQ(mirror.text, "Zintaro");
    source.text = "Record: 7";
    frames();
    EXPECT_EQ(mirror.text, "Record: 7");
}

TEST_F(FrontEndFlowTest, TheSelectorSceneConfirmsIntoARunAndGoesBackHome) {
    for (int homeState : {-1, 2}) {
        SCOPED_TRACE(homeState);
        engine::settings::setInt("HomeState", homeState);
        ASSERT_TRUE(world->loadSceneNow("selectorPersonajes"));
        frames();
        EXPECT_TRUE(shown("selectionMenu"));
        EXPECT_TRUE(shown("PersonajeIzquierda"));
        ASSERT_TRUE(click("botonVolverSeleccion"));
        frames();
        EXPECT_EQ(world->sceneName(), "inicio");
    }
    ASSERT_TRUE(world->loadSceneNow("selectorPersonajes"));
    frames();
    ASSERT_TRUE(click("flechaArribaDerecha"));
    ASSERT_TRUE(click("botonConfirmar"));
    EXPECT_EQ(engine::settings::getInt("selCharIdRight"), 2);
    EXPECT_FALSE(shown("selectionMenu"));
    ASSERT_TRUE(framesUntilScene("gameplay", 200));
}

// The real scenes, as a player goes through them.
TEST_F(FrontEndFlowTest, FromLaunchThroughTheSelectionIntoARunAndBackHome) {
    ASSERT_TRUE(world->loadSceneNow("logo"));
    ASSERT_TRUE(framesUntilScene("inicio", 5));
    frames();
    EXPECT_TRUE(shown("homeMenu"));
    EXPECT_FALSE(shown("selectionMenu"));

    ASSERT_TRUE(click("botonJugar"));
    frames();
    EXPECT_TRUE(shown("selectionMenu"));
    ASSERT_TRUE(click("flechaArribaIzquierda"));  // 0 -> 2, skipping the right side's 1
    EXPECT_EQ(text("nombreIzquierda"), "Tito");
    ASSERT_TRUE(click("botonConfirmar"));
    EXPECT_EQ(engine::settings::getInt("DirectPlay"), 1);
    // Speed 0.8: the fly-in lasts a little over 1.25 s.
    ASSERT_TRUE(framesUntilScene("gameplay", 90));
    frames();
    EXPECT_EQ(on<zintaro::PersonajesEnJuego>("ControladorPersonajes")._Indice_I, 2);
    EXPECT_EQ(on<zintaro::PersonajesEnJuego>("ControladorPersonajes")._Indice_D, 1);

    // The back key in the run leads to the home menu.
    engine::input::queueKeyPress(engine::input::Key::Escape);
    ASSERT_TRUE(framesUntilScene("inicio", 5));
    frames();
    EXPECT_EQ(engine::settings::getInt("HomeState"), 0);
    EXPECT_TRUE(shown("homeMenu"));
    EXPECT_FALSE(world->quitRequested());
}

TEST_F(FrontEndFlowTest, TheRunsCharacterButtonOpensTheSelectionWhoseBackReturnsToTheRun) {
    // A player past the tutorial: the run's re-entered end screen does not send them to it.
    engine::settings::setInt("tutorial", 100);
    ASSERT_TRUE(world->loadSceneNow("logo"));
    ASSERT_TRUE(framesUntilScene("inicio", 5));
    world->loadScene("gameplay");
    frames(2);
    juego().selector();
    ASSERT_TRUE(framesUntilScene("inicio", 5));
    frames();
    EXPECT_TRUE(shown("selectionMenu"));
    EXPECT_EQ(engine::settings::getText("LastScene"), "gameplay");
    ASSERT_TRUE(click("botonVolverSeleccion"));
    ASSERT_TRUE(framesUntilScene("gameplay", 5));

    // The run's exit button leads to the home menu, and back controls return home again.
    juego().salir();
    ASSERT_TRUE(framesUntilScene("inicio", 5));
    frames();
    EXPECT_TRUE(shown("homeMenu"));
    EXPECT_EQ(engine::settings::getText("LastScene"), "inicio");
    ASSERT_TRUE(click("botonPersonajes"));
    ASSERT_TRUE(click("botonVolverSeleccion"));
    ASSERT_TRUE(framesUntilScene("inicio", 5));
    frames();
    EXPECT_TRUE(shown("homeMenu"));
}

}  // namespace
