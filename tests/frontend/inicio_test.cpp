// The main menu: record labels, the sound switch across scenes, its scene changes; the intro once per launch.
#include "frontend/inicio.h"

#include <gtest/gtest.h>

#include "frontend/front_end_fixture.h"
#include "platform/kits/mediation_kit.h"
#include "run/sonido_fondo.h"

namespace {

using zintaro::Inicio;

// Drives the menu component on the home scene's camera through clicks, direct calls and scene
// loads, then reads the effects from labels, stored settings, the music object and the scene name.
// The music object outlives the scene that made it, so the sound tests follow it across loads,
// while the menu is looked up again after each one. Settings that the menu's start overwrites have
// to be written after loadHome, those it reads before it. A scene change asked for by the menu or
// by loadScene needs frames to run before its result is checked.
class MainMenuTest : public zintaro::testing::FrontEndTest {
protected:
    void loadHome() {
        ASSERT_TRUE(world->loadSceneNow("inicio"));
        frames();
    }
    static Inicio& menu() { return on<Inicio>("Main Camera"); }
    static engine::GameObject& music() { return object("Musica de fondo(Clone)"); }
    static bool musicPlaying() { return music().get<engine::AudioSource>()->isPlaying(); }
    static zintaro::sonidoFondo& soundSwitch() { return *music().get<zintaro::sonidoFondo>(); }
};

TEST_F(MainMenuTest, ShowsTheRecordsAndResetsThem) {
    engine::settings::setInt("record", 1234);
    engine::settings::setInt("metrosTotales", 56789);
    loadHome();
    EXPECT_EQ(text("record"), "Record: 1234");
    EXPECT_EQ(text("metrosTotales"), "Metros totales recorridos: 56789");
    menu().resetRecord();
    EXPECT_EQ(text("record"), "Record: 0");
    EXPECT_EQ(text("metrosTotales"), "Metros totales recorridos: 0");
    EXPECT_EQ(engine::settings::getInt("record"), 0);
    EXPECT_EQ(engine::settings::getInt("metrosTotales"), 0);
    // The reset must store a 0 and not erase the key, which reading the value does not settle by
    // itself.
    EXPECT_TRUE(engine::settings::hasKey("record"));
}

TEST_F(MainMenuTest, WithoutRecordLabelsTheMenuStillStartsAndResets) {
    loadHome();
    // A second menu beside the scene's own, given its prefabs and sound buttons but no record
    // labels. The fields are filled before frames() runs, so they are in place when the new menu
    // starts.
    Inicio& bare = world->create("OtroMenu").add<Inicio>();
    bare.prefbmusica = menu().prefbmusica;
    bare.prefbMediacion = menu().prefbMediacion;
    bare.conSonido = menu().conSonido;
    bare.sinSonido = menu().sinSonido;
    frames();
    bare.resetRecord();
    EXPECT_EQ(engine::settings::getInt("record"), 0);
}

TEST_F(MainMenuTest, StartingTheMenuPreparesTheGameForARun) {
    // A pending continue and a stopped clock are set up first, so the values checked below must
    // come from the load and the menu's start.
    engine::settings::setInt("continuar", 1);
    engine::time::setTimeScale(0.0f);
    loadHome();
    EXPECT_EQ(engine::time::timeScale(), 1.0f);
    EXPECT_EQ(engine::settings::getInt("continuar"), 0);
    EXPECT_TRUE(menu().sonido);
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(shown("conSonido"));
    EXPECT_FALSE(shown("sinSonido"));
    EXPECT_EQ(menu().eventosMediacion->name(), engine::kits::kMediationEventReceiverName);
    EXPECT_EQ(menu().musicaPrincipal.get(), &music());
}

TEST_F(MainMenuTest, OneMusicObjectSurvivesEveryVisit) {
    loadHome();
    // The address is kept to prove that later visits find this very object and not a new one of
    // the same name.
    engine::GameObject* first = &music();
    for (const char* scene : {"creditos", "inicio", "gameplay", "inicio"}) {
        world->loadScene(scene);
        frames(2);
    }
    EXPECT_EQ(&music(), first);
    int copies = 0;
    // Destroyed objects can still be in the world's list, so they are left out of the count.
    for (const auto& o : world->objects())
        if (!o->isDestroyed() && o->name() == "Musica de fondo(Clone)") ++copies;
    EXPECT_EQ(copies, 1);
}

TEST_F(MainMenuTest, TwoPressesOfTheSoundSwitchRestoreTheMusic) {
    loadHome();
    ASSERT_TRUE(click("conSonido"));
    EXPECT_FALSE(menu().sonido);
    EXPECT_FALSE(shown("conSonido"));
    EXPECT_TRUE(shown("sinSonido"));
    EXPECT_FALSE(musicPlaying());
    // The switch's state is checked on the music object as well as on the menu, since that object
    // is the one that goes on to the next scene.
    EXPECT_FALSE(soundSwitch().conSinSonido);
    EXPECT_TRUE(soundSwitch().unaVez);
    ASSERT_TRUE(click("sinSonido"));
    EXPECT_TRUE(menu().sonido);
    EXPECT_TRUE(shown("conSonido"));
    EXPECT_FALSE(shown("sinSonido"));
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(soundSwitch().conSinSonido);
}

TEST_F(MainMenuTest, MutedInTheMenuTheRunStartsSilentAndTheMenuStaysMuted) {
    loadHome();
    ASSERT_TRUE(click("conSonido"));
    menu().Retry();
    frames(2);
    ASSERT_EQ(world->sceneName(), "gameplay");
    // The run's sound sources must be disabled, which is more than not playing at the moment.
    for (const char* name : {"Main Camera", "ControladorInputs", "ControladorJuegoo", "ControladorPersonajes"})
        EXPECT_FALSE(on<engine::AudioSource>(name).enabled) << name;
    world->loadScene("inicio");
    frames(2);
    // Nothing was pressed since the mute, so the newly loaded menu must have taken it over from
    // before the run.
    EXPECT_FALSE(menu().sonido);
    EXPECT_TRUE(shown("sinSonido"));
    EXPECT_FALSE(shown("conSonido"));
    EXPECT_FALSE(musicPlaying());
}

TEST_F(MainMenuTest, ItsOperationsLoadTheirScenes) {
    // Volver is listed twice because its target is the stored LastScene: "gameplay" leads to
    // gameplay and "inicio" to inicio. The other operations have fixed targets.
    const struct {
        const char* operation;
        const char* lastScene;
        const char* goesTo;
    } cases[] = {
        {"Retry", "inicio", "gameplay"},    {"creditos", "inicio", "creditos"},
        {"OtraVez", "inicio", "Tutorial"},  {"selector", "inicio", "selectorPersonajes"},
        {"Volver", "gameplay", "gameplay"}, {"Volver", "inicio", "inicio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        engine::settings::setText("LastScene", c.lastScene);
        // "gameplay" lasts through the home scene's start only as the run leaves it, opening the selection.
        engine::settings::setInt("HomeState", std::string_view(c.lastScene) == "gameplay" ? 2 : 0);
        loadHome();
        engine::Operations ops;
        menu().listOperations(ops);
        // Operations are called by name and without an argument; any result but Done ends the test
        // before the scene name is compared.
        ASSERT_EQ(ops.call(c.operation, std::nullopt), engine::Operations::Result::Done);
        frames();
        EXPECT_EQ(world->sceneName(), c.goesTo);
    }
}

TEST_F(MainMenuTest, TheTutorialRemembersTheMenuAsTheSceneToReturnTo) {
    loadHome();
    // A value that is no scene to return to, written after loading, so the "inicio" read below can
    // only come from the click.
    engine::settings::setText("LastScene", "caca");
    ASSERT_TRUE(click("botonTutorial"));
    // Read before the next frame: the return scene must be stored by the time the Tutorial scene
    // loads.
    EXPECT_EQ(engine::settings::getText("LastScene"), "inicio");
    frames();
    EXPECT_EQ(world->sceneName(), "Tutorial");
}

TEST_F(MainMenuTest, TheBackKeyAndTheExitButtonQuit) {
    loadHome();
    engine::input::queueKeyPress(engine::input::Key::Escape);
    // The queued key press is taken up when a frame runs, whereas the exit button's quit request
    // is there right after the click.
    frames();
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(MainMenuTest, TheExitButtonQuits) {
    loadHome();
    EXPECT_FALSE(world->quitRequested());
    ASSERT_TRUE(click("botonSalir"));
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(MainMenuTest, ResumingTheApplicationActivatesTheSocialNetwork) {
    loadHome();
    // Counted from here because loading the menu may already have activated the network; pausing
    // must add nothing and resuming exactly one.
    const int before = social.activations;
    world->setPaused(true);
    EXPECT_EQ(social.activations, before);
    world->setPaused(false);
    EXPECT_EQ(social.activations, before + 1);
}

TEST_F(MainMenuTest, TheIntroPlaysOnTheFirstHomeVisitOfEachLaunchOnly) {
    ASSERT_TRUE(world->loadSceneNow("logo"));
    ASSERT_TRUE(framesUntilScene("inicio"));
    frames();
    EXPECT_EQ(on<engine::Animator>("Canvas").state(), "canvasInicio");
    // The stored 1 marks the intro as played, so the next visit rests in "Quieto". Passing through
    // the logo scene puts it back to 0, and the intro plays again.
    EXPECT_EQ(engine::settings::getInt("Animacion_inicio"), 1);
    world->loadScene("inicio");
    frames(2);
    EXPECT_EQ(on<engine::Animator>("Canvas").state(), "Quieto");
    world->loadScene("logo");  // a new launch stores 0 again
    ASSERT_TRUE(framesUntilScene("inicio"));
    frames();
    EXPECT_EQ(on<engine::Animator>("Canvas").state(), "canvasInicio");
}

}  // namespace
