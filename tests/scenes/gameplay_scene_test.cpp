// The scene "gameplay" as other code finds it: names, tags, sound sources, the interface at start, the
// button bindings and the templates' copies.
#include <gtest/gtest.h>

#include "characters/roster_models.h"
#include "play/animator_controllers.h"
#include "run/runtexture.h"
#include "run/sonido_fondo.h"
#include "scenes/gameplay.h"
#include "scenes/gameplay_fixture.h"
#include "services/games_service_buttons.h"

namespace zintaro::testing {
namespace {

// Loads the run scene into a new world for each test and checks it against the strings, component
// types and starting values that other code depends on. SetUp loads the scene but runs no frame,
// so a test sees the state left by loading until it calls frames() itself. Two kinds of lookup are
// used: the inherited ones hand back references, while anyNamed walks the world's whole object
// list and hands back a pointer that may be null. Most tests compare literal names with what the
// scene holds, so renaming an object, operation or field means changing the matching string here
// too.
class GameplayScene : public GameplayTest {
protected:
    // The base SetUp comes first because it opens the settings, creates the world and registers
    // the scene; loadGameplay needs all of that in place.
    void SetUp() override {
        GameplayTest::SetUp();
        loadGameplay();
    }
    // Any object of the scene by name, shown or hidden.
    engine::GameObject* anyNamed(std::string_view name) {
        // The first match in the world's order wins if two objects share a name, and a name nobody
        // carries gives null. Callers therefore assert on the pointer before using it.
        for (const auto& o : world->objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }
};

// A run on a fresh install, before the selector has ever stored a pair, dresses the pair the home
// screen shows (characters 0 and 1), and stores nothing of it.
TEST_F(GameplayScene, AFreshInstallRunsThePairTheHomeScreenShows) {
    // The left runner is paired with id 0 and the right one with id 1; the id is also printed on
    // failure, to tell which runner is wrongly dressed.
    for (const auto& [runner, id] : {std::pair{&izquierdo(), 0}, std::pair{&derecho(), 1}}) {
        engine::Figure dressed;
        // The expected clothes come from the roster's own dressing function applied to a blank
        // figure, so a change to a character's colours needs no change here.
        dressAs(static_cast<std::size_t>(id), dressed);
        const engine::Figure& shown = *runner->object().getInChildren<engine::Figure>();
        EXPECT_EQ(shown.top, dressed.top) << id;
        EXPECT_EQ(shown.bottoms, dressed.bottoms) << id;
        EXPECT_EQ(shown.hair, dressed.hair) << id;
    }
    // Falling back to 0 and 1 must stay a matter of reading. If the run wrote the keys, a player
    // who never chose would look like one who had.
    EXPECT_FALSE(engine::settings::hasKey("selCharIdLeft"));
    EXPECT_FALSE(engine::settings::hasKey("selCharIdRight"));
}

TEST_F(GameplayScene, ObjectsFoundByNameCarryWhatTheirFindersNeed) {
    EXPECT_NE(object("ControladorJuegoo").get<ControladorJuego>(), nullptr);
    EXPECT_NE(object("ControladorPersonajes").get<ControladorPersonajes>(), nullptr);
    EXPECT_NE(object("ControladorEnemigos").get<ControladorEnem>(), nullptr);
    // Each of these four objects needs a sound source of its own; the name is printed because the
    // loop would otherwise not say which one lacks it.
    for (const char* name : {"Main Camera", "ControladorInputs", "ControladorJuegoo", "ControladorPersonajes"})
        EXPECT_NE(object(name).get<engine::AudioSource>(), nullptr) << name;
    EXPECT_NE(object("personajeIzq").get<Personaje>(), nullptr);
    EXPECT_NE(object("personajeDer").get<Personaje>(), nullptr);
    EXPECT_EQ(world->findComponents<ControladorJuego>().size(), 1u);
    // The controller holds the spawner in two fields whose names differ by one letter, and both
    // must lead to the same object, or a change made through one would be missed through the
    // other.
    EXPECT_EQ(juego().controlEnem.get(), juego().controEnem.get());
    // The partner links have to be mutual: left points to right and right back to left.
    EXPECT_EQ(izquierdo().companero.get(), &derecho());
    EXPECT_EQ(derecho().companero.get(), &izquierdo());
}

TEST_F(GameplayScene, CameraSitsOnTheFlyInTargetPose) {
    const engine::GameObject& camera = object("Main Camera");
    EXPECT_EQ(camera.position(), engine::Vec3(0.0f, 5.17f, -5.92f));
    // The angle is worked out from the stored rotation, so it is compared within a thousandth of a
    // degree, while the position is compared exactly.
    EXPECT_NEAR(engine::toEulerDegrees(camera.rotation()).x, 19.49f, 1e-3f);
    EXPECT_FLOAT_EQ(camera.get<engine::Camera>()->fieldOfView, 60.0f);
}

TEST_F(GameplayScene, RunnersBallAndObstaclesHaveTheirBodiesAndAnimators) {
    for (Personaje* p : {&izquierdo(), &derecho()}) {
        const engine::GameObject& o = p->object();
        EXPECT_TRUE(o.get<engine::Rigidbody>()->isKinematic);
        EXPECT_FALSE(o.get<engine::CapsuleCollider>()->isTrigger);
        // Only the sign of the speeds is fixed here, so they can be tuned freely as long as they
        // stay above zero.
        EXPECT_GT(p->velDesplazamiento, 0.0f);
        EXPECT_GT(p->velGiro, 0.0f);
        const engine::Animator* a = o.getInChildren<engine::Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->controller(), controladores::corredor());
        EXPECT_EQ(a->state(), "Correr");
    }
    const engine::GameObject& ball = object("Pelota");
    EXPECT_TRUE(ball.get<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(ball.get<engine::SphereCollider>()->isTrigger);
    EXPECT_EQ(ball.getInChildren<engine::Animator>()->controller(), controladores::pelota());
    EXPECT_TRUE(object("detectorPelota").get<engine::BoxCollider>()->isTrigger);

    // The checks above look at the scene as loaded; this frame sets the world running before
    // obstacles are copied into it.
    frames();
    const engine::GameObject& defender = world->instantiate(plantillaEnem1());
    // A copy's name is its template's name with "(Clone)" added, so a lookup by the bare name does
    // not match it.
    EXPECT_EQ(defender.name(), "Enem1(Clone)");
    EXPECT_EQ(defender.tag(), "Enemigo");
    EXPECT_FALSE(defender.get<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(defender.get<engine::BoxCollider>()->isTrigger);
    const engine::Animator* defenderAnimator = defender.get<engine::Animator>();
    ASSERT_NE(defenderAnimator, nullptr);
    // Animator parameters are addressed by string, so each name has to exist on the controller
    // exactly as spelt here.
    for (const char* p : {"Tirarse", "Win", "Tirarse_valor"}) EXPECT_TRUE(defenderAnimator->hasParameter(p)) << p;
    const engine::GameObject& cone = world->instantiate(plantillaConoPrefab());
    EXPECT_EQ(cone.name(), "Cono Prefab(Clone)");
    EXPECT_EQ(cone.tag(), "Enemigo");
    // Cones share the "Enemigo" tag with defenders but have no animator, so code handling an
    // object by that tag cannot assume one.
    EXPECT_EQ(cone.getInChildren<engine::Animator>(), nullptr);
    EXPECT_EQ(cone.get<engine::MeshRenderer>()->mesh, engine::Mesh::Cone);
}

TEST_F(GameplayScene, InterfaceStartsAsAFreshRunNeedsIt) {
    for (const char* name : {"marcador", "Sombramarcador", "tapIzquierda", "tapDerecha"})
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name :
         {"botonRetry", "fondoRetry", "timeBar", "fondo_gameover", "gameover", "recordActual", "puntuacionFinal",
          "SombrapuntuacionFinal", "cerrar", "share", "play", "tuto", "select", "logros", "ranking", "moregames"}) {
        EXPECT_FALSE(shown(name)) << name;
        // Being hidden is not enough: the object must also exist in the scene, ready to be
        // switched on later.
        EXPECT_NE(anyNamed(name), nullptr) << name;
    }
    // The holders are shown so that their animators can bring their hidden children in.
    EXPECT_TRUE(shown("_Ver_video_Parent"));
    EXPECT_TRUE(shown("_Game_over_Parent"));
    // The bar is hidden at this point but must already have its full x scale of 1.
    EXPECT_EQ(anyNamed("timeBar")->localScale().x, 1.0f);
    EXPECT_EQ(text("marcador"), "0 mts");
}

TEST_F(GameplayScene, ButtonsAreBoundToTheRunControllersOperations) {
    const struct {
        const char* button;
        const char* operation;
    } bindings[] = {{"botonRetry", "continuar"},    {"cerrar", "salir"},
                    {"share", "AnalyticsShare"},    {"play", "juega"},
                    {"tuto", "tutorial"},           {"select", "selector"},
                    {"moregames", "ShowMoreGames"}, {"botonNoGracias", "NoGracias"}};
    // The binding is checked from both ends. For example, "cerrar" must name "salir", and the
    // controller must list "salir" among its operations; renaming one side alone fails one of the
    // two expectations.
    engine::Operations ops;
    juego().listOperations(ops);
    for (const auto& b : bindings) {
        const engine::GameObject* o = anyNamed(b.button);
        ASSERT_NE(o, nullptr) << b.button;
        EXPECT_EQ(o->get<engine::Button>()->operation(), b.operation) << b.button;
        EXPECT_TRUE(ops.has(b.operation)) << b.operation;
    }
}

TEST_F(GameplayScene, AchievementsAndRankingButtonsOpenTheGamesServicesScreens) {
    // These two buttons are served by a component on another object, not by the run controller, so
    // the operations are collected from there.
    engine::GameObject* service = anyNamed("ServicioJuegos");
    ASSERT_NE(service, nullptr);
    engine::Operations ops;
    ASSERT_NE(service->get<BotonesServicioJuegos>(), nullptr);
    service->get<BotonesServicioJuegos>()->listOperations(ops);
    for (const auto& [button, operation] :
         {std::pair{"logros", "mostrarLogros"}, std::pair{"ranking", "MostrarRanking"}}) {
        const engine::GameObject* o = anyNamed(button);
        ASSERT_NE(o, nullptr) << button;
        EXPECT_EQ(o->get<engine::Button>()->operation(), operation) << button;
        EXPECT_TRUE(ops.has(operation)) << operation;
    }
}

TEST_F(GameplayScene, FixedTextsAreLabelsNamedByTheirTranslationKeys) {
    for (const char* key :
         {"tapHintText", "continueQuestion", "watchVideoText", "gameOverText", "bestText", "distanceText",
          "playAgainText", "tutorialText", "charactersText", "achievementsText", "rankingText", "shareText",
          "moreGamesText", "homeText", "noThanksText", "newRecordText", "moreText", "closeText"}) {
        const engine::GameObject* o = anyNamed(key);
        ASSERT_NE(o, nullptr) << key;
        ASSERT_NE(o->get<engine::Label>(), nullptr) << key;
        // Only the presence of some text is checked, not its wording, so the test does not depend
        // on the language in use.
        EXPECT_FALSE(o->get<engine::Label>()->text.empty()) << key;
    }
}

// No frame is run before these checks, because running one could already change the counters and
// flags.
TEST_F(GameplayScene, DesignerValuesAtCreation) {
    const ControladorJuego& j = juego();
    EXPECT_FLOAT_EQ(j.nivel, 2.75f);
    EXPECT_FLOAT_EQ(j.nivelAnterior, 0.0f);
    EXPECT_TRUE(j.pause);
    EXPECT_TRUE(j.pauseUnaVez);
    EXPECT_EQ(j.countDown, 48);
    EXPECT_TRUE(j.unaVez);
    EXPECT_TRUE(j.unavezFinishGame);
    EXPECT_EQ(j.awww, "awww");
    EXPECT_EQ(spawner().MaxEnemyPool, 15);
    EXPECT_TRUE(spawner().ACTIVADO);
    EXPECT_EQ(spawner().tiposEnemigos.size(), 2u);
    EXPECT_GT(on<runtexture>("Campo").Escala_velocidad, 0.0f);
    EXPECT_EQ(on<engine::MeshRenderer>("Campo").material.texture, "pitch");
    // Game time stands still after loading, in keeping with the pause flag above; startRun in the
    // fixture taps to leave this waiting state.
    EXPECT_EQ(engine::time::timeScale(), 0.0f);
}

TEST_F(GameplayScene, TemplatesThatOutliveTheScene) {
    const engine::GameObject& music = world->instantiate(plantillaMusicaDeFondo());
    EXPECT_EQ(music.name(), "Musica de fondo(Clone)");
    EXPECT_NE(music.get<sonidoFondo>(), nullptr);
    const engine::AudioSource* source = music.get<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip, "musica");
    EXPECT_EQ(plantillaNoSeDestruye().name, "No se destruye");
    // The test never makes this copy itself: loading the scene already has. It must outlive scene
    // changes, since the fixture's carried() and the run's data depend on finding it under this
    // name.
    EXPECT_TRUE(object("No se destruye(Clone)").survivesSceneLoads());
}

// Every component lists its fields for the dump by the names other code uses.
TEST_F(GameplayScene, DumpListsEveryComponentsFields) {
    frames();
    const struct {
        const char* object;
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"ControladorJuegoo",
         "ControladorJuego",
         {"controlEnem", "nivel", "puntos", "_Game_over_Parent", "saltaTutorial"}},
        {"personajeIzq", "Personaje", {"velDesplazamiento", "carriles", "compañero"}},
        {"ControladorPersonajes", "ControladorPersonajes", {"persIzq", "ocupacion", "unaVezPause"}},
        {"ControladorInputs", "ControladorInputs", {"toquePosIni", "toquePosFin", "distSlideHori"}},
        {"Pelota", "pelotica", {"carril", "velocidadPase", "pase"}},
        {"Pelota", "PelotaAnimatorScript", {"animator", "_Suelta", "cont"}},
        {"ControladorEnemigos", "ControladorEnem", {"ACTIVADO", "tiposEnemigos", "EnemigosInactivos", "MaxEnemyPool"}},
        {"No se destruye(Clone)", "datosEntrePartidas", {"nivel", "posicion_porteria", "vuelveGameOver"}},
        {"Campo", "runtexture", {"Escala_velocidad", "rend", "velocidad"}},
    };
    for (const auto& c : cases) {
        engine::Fields f;
        const engine::Component* found = nullptr;
        for (const auto& comp : object(c.object).components())
            if (std::string_view(comp->typeName()) == c.type) found = comp.get();
        ASSERT_NE(found, nullptr) << c.type;
        found->listFields(f);
        // Only the presence of each key is checked, not its value. Keys can differ from the C++
        // member: the field companero is listed as "compañero".
        for (const char* field : c.fields) EXPECT_TRUE(f.json().contains(field)) << c.type << "." << field;
    }
    engine::Fields f;
    juego().listFields(f);
    // References are written to the dump as names. The second one gives the template's name,
    // without the "(Clone)" that the copy in the scene carries.
    EXPECT_EQ(f.json()["jugador"], "ControladorPersonajes");
    EXPECT_EQ(f.json()["noDestruible"], "No se destruye");
}

}  // namespace
}  // namespace zintaro::testing
