// The run's line-up: the stored characters' models under the runners, playing the run's controller.
#include "characters/personajes_en_juego.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "characters/animaciones_inicio.h"
#include "characters/home_pair.h"
#include "characters/roster_models.h"
#include "platform/engine.h"

using namespace engine;
using zintaro::PersonajesEnJuego;

namespace {

// A tiny run scene: two runners at the outer lanes and the loader's object, as the run scene has them.
class LineUpTest : public ::testing::Test {
protected:
    // Opens the settings in a new folder for each test, so no stored pair carries over. The scene
    // is only registered here; its builder runs at each load, which is why tests store their ids
    // before calling load().
    void SetUp() override {
        log::setEchoToStandardError(false);
        // mkdtemp writes the folder's real name over the six X characters, so it needs a writable
        // string, and dataDir is taken from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-lineup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        settings::open(dataDir);
        // The fixture keeps this pointer so that expectDressed can check that each copy plays this
        // very controller and not one like it.
        runController = std::make_shared<const AnimatorController>(AnimatorController{
            "RunController", {"Correr", "Caida"}, {{"Velocidad", AnimatorParameter::Kind::Float, 1.0f}}});
        world.registerScene("lineup", [this](World& w) {
            GameObject& left = w.create("personajeIzq");
            left.setPosition({-1.5f, 0.0f, 0.0f});
            GameObject& right = w.create("personajeDer");
            right.setPosition({1.5f, 0.0f, 0.0f});
            GameObject& holder = w.create("ControladorPersonajes");
            // The loader is added before its fields are filled, so it can dress the runners only
            // after the builder has gone on to set them.
            PersonajesEnJuego& loader = holder.add<PersonajesEnJuego>();
            loader._Jugador_Izq = left;
            loader._Jugador_Der = right;
            loader._Animator_Controler = runController;
            loader._Personajes = zintaro::characterModels();
        });
    }
    void TearDown() override {
        // The store is closed before its folder is removed, so it never works on a folder that is
        // gone.
        settings::close();
        std::filesystem::remove_all(dataDir);
    }
    // The reference belongs to the scene just built; take a new one after another load, as the
    // repair test does for each case.
    PersonajesEnJuego& load() {
        EXPECT_TRUE(world.loadSceneNow("lineup"));
        return *world.find("ControladorPersonajes")->get<PersonajesEnJuego>();
    }
    // An instantiated model carries its template's name with this suffix, so the name tells which
    // roster entry was copied.
    static std::string modelName(std::size_t id) { return zintaro::characterModels()[id].name + "(Clone)"; }

    World world;
    std::filesystem::path dataDir;
    std::shared_ptr<const AnimatorController> runController;
};

void expectDressed(GameObject* copy, GameObject* runner, const std::string& name,
                   const std::shared_ptr<const AnimatorController>& controller) {
    // An ASSERT in a helper leaves only the helper: it keeps the lines below from using a null
    // copy, but the calling test goes on.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), name);
    EXPECT_EQ(copy->parent(), runner);
    EXPECT_FLOAT_EQ(copy->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(copy->localPosition().y, -0.5f);
    EXPECT_FLOAT_EQ(copy->localPosition().z, 0.0f);
    const Vec3 world = copy->position();
    // The world position is checked as well as the local one, which shows that the half unit is
    // measured from the runner and not from the scene's origin.
    EXPECT_FLOAT_EQ(world.x, runner->position().x);
    EXPECT_FLOAT_EQ(world.y, runner->position().y - 0.5f);
    ASSERT_NE(copy->get<Animator>(), nullptr);
    EXPECT_EQ(copy->get<Animator>()->controller(), controller);
    EXPECT_EQ(copy->get<zintaro::animacionesInicio>(), nullptr);
    EXPECT_NE(copy->get<Figure>(), nullptr);
}

TEST_F(LineUpTest, ThreeLeftZeroRightGivesModelThreeUnderTheLeftRunnerHalfAUnitBelowIt) {
    settings::setInt("selCharIdLeft", 3);
    settings::setInt("selCharIdRight", 0);
    // The capture starts before the load because the loader reads and judges the stored pair while
    // the scene comes up.
    log::Capture capture;
    PersonajesEnJuego& loader = load();
    EXPECT_EQ(loader._Indice_I, 3);
    EXPECT_EQ(loader._Indice_D, 0);
    GameObject* left = world.find("personajeIzq");
    GameObject* right = world.find("personajeDer");
    expectDressed(loader._Personaje_Izq.get(), left, modelName(3), runController);
    expectDressed(loader._Personaje_Der.get(), right, modelName(0), runController);
    EXPECT_EQ(left->children().size(), 1u);
    EXPECT_EQ(right->children().size(), 1u);
    EXPECT_TRUE(capture.lines().empty());
}

// With neither key stored the loader falls back to ids 0 and 1. It only reads: the keys are still
// absent afterwards.
TEST_F(LineUpTest, FreshInstallRunsTheDefaultPairTheHomeScreenShowsAndStoresNothing) {
    PersonajesEnJuego& loader = load();
    EXPECT_EQ(loader._Personaje_Izq->name(), modelName(0));
    EXPECT_EQ(loader._Personaje_Der->name(), modelName(1));
    EXPECT_FALSE(settings::hasKey("selCharIdLeft"));
    EXPECT_FALSE(settings::hasKey("selCharIdRight"));
}

TEST_F(LineUpTest, CopiesMoveWithTheirRunnersAndPlayTheRunControllerNotTheMenuIdles) {
    settings::setInt("selCharIdLeft", 2);
    settings::setInt("selCharIdRight", 5);
    PersonajesEnJuego& loader = load();
    random::setSeed(7);
    // Two seconds of play give an idle picker ample time to show itself.
    for (int frame = 0; frame < 120; ++frame) world.runFrame(1.0 / 60.0);
    for (GameObject* copy : {loader._Personaje_Izq.get(), loader._Personaje_Der.get()}) {
        const Animator& animator = *copy->get<Animator>();
        EXPECT_EQ(animator.state(), "Correr");
        // The idle picker would have set its parameter on the first frame.
        EXPECT_FALSE(animator.hasParameter("NumeroRamdom"));
    }
    // Only the runner is moved and no frame is run, so the copy follows through its parent and not
    // through an update of its own.
    GameObject* left = world.find("personajeIzq");
    left->setPosition({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(loader._Personaje_Izq->position().x, 0.0f);
    EXPECT_FLOAT_EQ(loader._Personaje_Izq->position().y, -0.5f);
}

TEST_F(LineUpTest, AStoredPairTheRosterCannotRunIsRepairedAsTheHomeScreenRepairsItWithAWarning) {
    const int n = static_cast<int>(zintaro::characterModels().size());
    struct Case {
        int storedLeft, storedRight, left, right;
    };
    // The ids run from 0 to n - 1. In the first case 42 is out of range and the right side holds
    // 0, so the left side gets 1; in the second the left side holds 0, so the right side gets 1.
    const Case cases[] = {
        {42, 0, 1, 0},  // beyond the roster: the lowest id the other side does not run
        {0, -1, 0, 1},
        {n, 0, 1, 0},  // one past the last
        {3, 3, 3, 0},  // the same id twice: the right side takes the lowest other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedLeft) + "," + std::to_string(c.storedRight));
        // Without this a case would start from what the one before it stored.
        settings::eraseAll();
        settings::setInt("selCharIdLeft", c.storedLeft);
        settings::setInt("selCharIdRight", c.storedRight);
        // No case expects -1, so an output that homePairIds left unset would fail below.
        std::int32_t homeLeft = -1, homeRight = -1;
        // The home screen's own rule is run on the same stored ids, so the two repairs cannot
        // drift apart unnoticed.
        zintaro::homePairIds(c.storedLeft, c.storedRight, n, homeLeft, homeRight);
        log::Capture capture;
        PersonajesEnJuego& loader = load();
        const std::string line = "characters: stored pair " + std::to_string(c.storedLeft) + " and " +
                                 std::to_string(c.storedRight) + " is not a pair of the roster; running " +
                                 std::to_string(c.left) + " and " + std::to_string(c.right);
        EXPECT_TRUE(capture.contains(log::Level::Warning, line)) << line;
        // One line for the pair, even where both sides were looked at; a second message would fail
        // here.
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(loader._Indice_I, c.left);
        EXPECT_EQ(loader._Indice_D, c.right);
        EXPECT_EQ(homeLeft, c.left) << "the home screen shows the same pair";
        EXPECT_EQ(homeRight, c.right);
        EXPECT_EQ(loader._Personaje_Izq->name(), modelName(static_cast<std::size_t>(c.left)));
        EXPECT_EQ(loader._Personaje_Der->name(), modelName(static_cast<std::size_t>(c.right)));
        EXPECT_EQ(settings::getInt("selCharIdLeft"), c.storedLeft) << "the store is the selector's to repair";
    }
}

TEST_F(LineUpTest, LastRosterIdIsStillInTheRoster) {
    const int last = static_cast<int>(zintaro::characterModels().size()) - 1;
    // Only the right side is stored, so the left one takes its default of 0. This is the inner
    // edge of the range, next to the repaired case of n.
    settings::setInt("selCharIdRight", last);
    log::Capture capture;
    PersonajesEnJuego& loader = load();
    EXPECT_EQ(loader._Indice_D, last);
    EXPECT_EQ(loader._Personaje_Der->name(), modelName(static_cast<std::size_t>(last)));
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
