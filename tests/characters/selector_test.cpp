// The character selector: arrows that skip the other side's character, the stored pair and its repair,
// labels, greyed characters without a data file, and the confirm into the home scene's fly-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/roster_models.h"
#include "characters/seleccionar.h"
#include "characters/temporary_assets.h"
#include "frontend/front_end_fixture.h"
#include "frontend/home_controller.h"
#include "localisation/i18n_dictionary.h"

namespace {

using engine::GameObject;
using zintaro::seleccionar;

// The selector on its own, with its labels and buttons, over the first n models of the roster.
class SelectorTest : public zintaro::testing::FrontEndTest {
protected:
    // The dictionary is filled before any selector is made, since the selector looks up label
    // texts by key.
    void SetUp() override {
        FrontEndTest::SetUp();
        zintaro::I18NDictionary::InitXML();
    }

    // Builds a selector ready for use, with n no greater than the roster's size. The stored pair
    // is read during this call, so a test has to set selCharIdLeft and selCharIdRight before it.
    seleccionar& makeSelector(std::size_t n) {
        GameObject& holder = world->create("Selector");
        // The holder stays inactive while the fields are filled, so the selector does not start
        // with null labels or an empty list.
        holder.setActive(false);
        seleccionar& s = holder.add<seleccionar>();
        const auto& models = zintaro::characterModels();
        s.listaPersonajes.assign(models.begin(), models.begin() + static_cast<long>(n));
        s.nombreIzquierda = labelObject("nombreIzquierda");
        s.descripcionIzquierda = labelObject("descripcionIzquierda");
        s.nombreDerecha = labelObject("nombreDerecha");
        s.descripcionDerecha = labelObject("descripcionDerecha");
        s.recordText = labelObject("recordText");
        s.totalText = labelObject("totalText");
        s.botonSeleccionar = &world->create("botonSeleccionar").add<engine::Button>();
        s.compartirIzq = &world->create("compartirIzq").add<engine::Button>();
        s.compartirDer = &world->create("compartirDer").add<engine::Button>();
        // Activation starts the selector at once: tests read its indices, labels and previews
        // right after this call, without running a frame.
        holder.setActive(true);
        return s;
    }
    engine::Label& labelObject(const char* name) { return world->create(name).add<engine::Label>(); }

    // A handle tells one object from another of the same name, which is how a rebuilt preview is
    // recognised.
    static engine::Handle previewHandle(const char* name) { return object(name).handle(); }
};

// One starting pair and repeated presses of one arrow. The length of expected is the number of
// presses.
struct ArrowCase {
    int n, left, right;
    const char* operation;
    std::vector<int> expected;  // the moved side's id after each press
};

TEST_F(SelectorTest, ArrowsSkipTheOtherSidesCharacterAndWrapAround) {
    // In the first case the left side goes up from 0, skips 1, which the right side holds, reaches
    // 2 and 3, then wraps to 0. With two models the only other id is taken, so each press comes
    // back to the same id.
    const ArrowCase cases[] = {
        {4, 0, 1, "flechaArribaIzquierda", {2, 3, 0}},
        {4, 3, 0, "flechaArribaIzquierda", {1}},
        {4, 2, 3, "flechaArribaIzquierda", {0}},
        {4, 0, 3, "flechaAbajoIzquierda", {2}},
        {4, 0, 1, "flechaAbajoIzquierda", {3}},
        {4, 1, 0, "flechaAbajoIzquierda", {3}},
        // The right side follows the same rules with the roles exchanged.
        {4, 1, 0, "flechaArribaDerecha", {2, 3, 0}},
        {4, 0, 3, "flechaArribaDerecha", {1}},
        {4, 3, 0, "fechaAbajoDerecha", {2}},
        {4, 1, 0, "fechaAbajoDerecha", {3}},
        {2, 0, 1, "flechaArribaIzquierda", {0, 0}},
        {2, 0, 1, "flechaAbajoIzquierda", {0}},
        {2, 0, 1, "flechaArribaDerecha", {1}},
        {2, 0, 1, "fechaAbajoDerecha", {1}},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " n=" + std::to_string(c.n) + " L=" + std::to_string(c.left) +
                     " R=" + std::to_string(c.right));
        engine::settings::setInt("selCharIdLeft", c.left);
        engine::settings::setInt("selCharIdRight", c.right);
        seleccionar& s = makeSelector(static_cast<std::size_t>(c.n));
        // The operation's name tells which side moves, so one loop body can check both sides.
        const bool leftSide = std::string(c.operation).find("Izquierda") != std::string::npos;
        for (int expected : c.expected) {
            // The handles are taken anew before each press, because every press replaces the
            // preview of its side.
            const engine::Handle before = previewHandle(leftSide ? "PersonajeIzquierda" : "PersonajeDerecha");
            const engine::Handle otherBefore = previewHandle(leftSide ? "PersonajeDerecha" : "PersonajeIzquierda");
            engine::Operations ops;
            s.listOperations(ops);
            ASSERT_EQ(ops.call(c.operation, std::nullopt), engine::Operations::Result::Done);
            EXPECT_EQ(leftSide ? s.indexIzquierda : s.indexDerecha, expected);
            // The side that was not pressed keeps its starting id throughout, whatever the number
            // of presses.
            EXPECT_EQ(leftSide ? s.indexDerecha : s.indexIzquierda, leftSide ? c.right : c.left);
            // The pressed side is rebuilt even when its id stays; the other side is left alone.
            EXPECT_NE(previewHandle(leftSide ? "PersonajeIzquierda" : "PersonajeDerecha"), before);
            EXPECT_EQ(previewHandle(leftSide ? "PersonajeDerecha" : "PersonajeIzquierda"), otherBefore);
        }
        // Nothing reaches the stored settings before the confirm.
        EXPECT_EQ(engine::settings::getInt("selCharIdLeft"), c.left);
        EXPECT_EQ(engine::settings::getInt("selCharIdRight"), c.right);
        // The previews are not destroyed along with the selector's object, so each is destroyed by
        // itself. The frame that follows lets them go before the next case looks up previews by
        // the same names.
        engine::scene::destroy(s.object());
        engine::scene::destroy(*s.personajeSeleccionadoIzquierda);
        engine::scene::destroy(*s.personajeSeleccionadoDerecha);
        frames();
    }
}

TEST_F(SelectorTest, AFreshInstallStoresAndShowsTheDefaultPair) {
    seleccionar& s = makeSelector(zintaro::characterModels().size());
    frames();
    EXPECT_EQ(engine::settings::getInt("selCharIdLeft"), 0);
    EXPECT_EQ(engine::settings::getInt("selCharIdRight"), 1);
    EXPECT_TRUE(engine::settings::hasKey("selCharIdRight"));
    EXPECT_EQ(s.nombreIzquierda->text, "Vavo");
    EXPECT_EQ(s.nombreDerecha->text, "Dudo");
    EXPECT_EQ(s.descripcionIzquierda->text, "Unlocked");
    EXPECT_TRUE(s.botonSeleccionar->interactable);
    EXPECT_EQ(object("PersonajeIzquierda").position(), engine::Vec3(-1.5f, 0.0f, 0.0f));
    EXPECT_EQ(object("PersonajeDerecha").position(), engine::Vec3(1.5f, 0.0f, 0.0f));
    EXPECT_NE(object("PersonajeIzquierda").get<engine::Figure>(), nullptr);
    // Distances are bare numbers.
    EXPECT_EQ(s.recordText->text, "0");
    EXPECT_EQ(s.totalText->text, "0");
    // The share buttons stay hidden, the descriptions shown.
    EXPECT_FALSE(s.compartirIzq->object().activeSelf());
    EXPECT_TRUE(s.descripcionDerecha->object().activeSelf());
}

TEST_F(SelectorTest, DistancesShowAsBareNumbers) {
    // The two values differ in length, so labels swapped with each other would show. Neither gets
    // a unit or a thousands separator.
    engine::settings::setInt("record", 1234);
    engine::settings::setInt("metrosTotales", 98765);
    seleccionar& s = makeSelector(4);
    frames();
    EXPECT_EQ(s.recordText->text, "1234");
    EXPECT_EQ(s.totalText->text, "98765");
}

// The flag repaired says whether a warning is logged, not whether the ids changed: the pair 0, 0
// becomes 0, 1 without one.
struct StoredPair {
    int left, right;
    int shownLeft, shownRight;
    bool repaired;
};

TEST_F(SelectorTest, StoredPairsTheArrowsCouldNotMakeAreRepairedAndStored) {
    const StoredPair cases[] = {
        {2, 0, 2, 0, false},                        // a pair of the list is shown as it is
        {3, 1, 3, 1, false},  {0, 0, 0, 1, false},  // the fresh install's default, without a warning
        {12, 3, 0, 3, true},                        // an id beyond the list gives way to the lowest free one
        {3, 12, 3, 0, true},  {0, 15, 0, 1, true},
        {-1, 11, 0, 1, true}, {3, 3, 3, 0, true},  // equal ids: the left one stays
        {1, 1, 1, 0, true},
    };
    // Every case uses four models, so valid ids are 0 to 3. For -1 and 11 neither side is valid:
    // the left one takes 0 first and the right one the lowest id still free, 1. For 0 and 15 the
    // valid 0 stays and the right side gets 1.
    for (const StoredPair& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.right));
        engine::settings::setInt("selCharIdLeft", c.left);
        engine::settings::setInt("selCharIdRight", c.right);
        // The repair happens inside makeSelector, so the capture must start before it.
        engine::log::Capture log;
        seleccionar& s = makeSelector(4);
        EXPECT_EQ(s.indexIzquierda, c.shownLeft);
        EXPECT_EQ(s.indexDerecha, c.shownRight);
        // The repaired pair is written back at once, without waiting for a confirm. Arrow presses,
        // by contrast, leave the store alone.
        EXPECT_EQ(engine::settings::getInt("selCharIdLeft"), c.shownLeft);
        EXPECT_EQ(engine::settings::getInt("selCharIdRight"), c.shownRight);
        EXPECT_EQ(logged(log, engine::log::Level::Warning, "seleccionar: stored characters"), c.repaired);
        engine::scene::destroy(s.object());
        engine::scene::destroy(*s.personajeSeleccionadoIzquierda);
        engine::scene::destroy(*s.personajeSeleccionadoDerecha);
        frames();
    }
}

TEST_F(SelectorTest, ACharacterWithoutItsDataFileIsShownGreyedAndCannotBeConfirmed) {
    engine::settings::setInt("selCharIdLeft", 2);
    engine::settings::setInt("selCharIdRight", 0);
    // This has to stand before makeSelector, because a character's data file is read as its entry
    // is built. The dictionary was already filled in SetUp.
    zintaro::fixtures::TemporaryAssets emptyAssets;  // no data file for id 2
    seleccionar& s = makeSelector(4);
    EXPECT_EQ(s.nombreIzquierda->text, "");
    EXPECT_EQ(s.descripcionIzquierda->text, "");
    // Vavo is built in and needs no file, so only the left side blocks the confirm.
    EXPECT_EQ(s.nombreDerecha->text, "Vavo");
    EXPECT_FALSE(s.botonSeleccionar->interactable);
    const GameObject& greyed = object("PersonajeIzquierda");
    EXPECT_EQ(greyed.layer(), 8);
    EXPECT_EQ(greyed.get<engine::Figure>()->top, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(greyed.get<engine::Figure>()->numberColor, engine::Color(0.5f, 0.5f, 0.5f, 1.0f)) << "its number too";
    EXPECT_EQ(object("PersonajeDerecha").layer(), 0);
    // The arrows move past it as past any other id; once both sides can be picked, so can the pair.
    s.flechaAbajoIzquierda();
    // From 2 the next id down is 1, free because the right side holds 0. Dudo needs no data file
    // either, so both sides are now unlocked.
    EXPECT_EQ(s.indexIzquierda, 1);
    EXPECT_TRUE(s.botonSeleccionar->interactable);
}

TEST_F(SelectorTest, ConfirmWithoutAStateControllerStoresThePairAndSaysWhyNoRunStarts) {
    seleccionar& s = makeSelector(4);
    // The indices are set directly, past the arrows. makeSelector has already stored 0 and 1, so
    // finding 2 and 0 below proves that the confirm wrote them.
    s.indexIzquierda = 2;
    s.indexDerecha = 0;
    engine::log::Capture log;
    s.GuardarSeleccion();
    EXPECT_EQ(engine::settings::getInt("selCharIdLeft"), 2);
    EXPECT_EQ(engine::settings::getInt("selCharIdRight"), 0);
    EXPECT_EQ(engine::settings::getInt("DirectPlay"), 1);
    // The missing controller stops only the start of the run; the pair and DirectPlay are stored
    // all the same.
    EXPECT_TRUE(logged(log, engine::log::Level::Warning, "seleccionar: no StateController"));
}

// In the real home scene.
class SelectorInHomeSceneTest : public zintaro::testing::FrontEndTest {
protected:
    void openSelection() {
        // The scene chooses what to open with from this setting, so it is stored before the load.
        engine::settings::setInt("HomeState", 2);
        ASSERT_TRUE(world->loadSceneNow("inicio"));
        frames();
    }
    static seleccionar& selector() { return on<seleccionar>("Selector"); }
    static zintaro::HomeController& home() { return on<zintaro::HomeController>("StateController"); }
};

TEST_F(SelectorInHomeSceneTest, ConfirmStoresThePairAndDirectPlayHidesTheMenuAndFliesIntoTheRun) {
    engine::settings::setInt("selCharIdLeft", 2);
    engine::settings::setInt("selCharIdRight", 0);
    openSelection();
    // The stored pair is valid and reaches the selector unchanged, which gives the confirm below a
    // known pair to write.
    EXPECT_EQ(selector().indexIzquierda, 2);
    EXPECT_EQ(selector().indexDerecha, 0);
    EXPECT_EQ(selector().listaPersonajes.size(), zintaro::characterModels().size());
    ASSERT_TRUE(object("botonConfirmar").get<engine::Button>()->click());
    EXPECT_EQ(engine::settings::getInt("selCharIdLeft"), 2);
    EXPECT_EQ(engine::settings::getInt("selCharIdRight"), 0);
    EXPECT_EQ(engine::settings::getInt("DirectPlay"), 1);
    // No frame has run since the click: the menu is hidden and the flag set within the click
    // itself, while the scene changes only later.
    EXPECT_FALSE(shown("selectionMenu"));
    EXPECT_TRUE(home().flagToPlay);
    // The fly-in takes a number of frames that is not fixed here; the limit of 300 turns a run
    // that never starts into a failure instead of an endless loop.
    for (int i = 0; i < 300 && world->sceneName() == "inicio"; ++i) frames();
    EXPECT_EQ(world->sceneName(), "gameplay");
}

TEST_F(SelectorInHomeSceneTest, BackLoadsTheSceneStoredAsLastScene) {
    // The target differs from the scene the test starts in, so the final check cannot pass by
    // staying put.
    engine::settings::setText("LastScene", "gameplay");
    openSelection();
    ASSERT_TRUE(object("botonVolverSeleccion").get<engine::Button>()->click());
    // The scene is checked after a frame, which gives the load asked for by the click time to take
    // place.
    frames();
    EXPECT_EQ(world->sceneName(), "gameplay");
}

// Which way a preview's figure looks, on the ground: 1 straight at the home camera, -1 straight away.
float facingTheCamera(const GameObject& preview) {
    const engine::Figure& figure = *preview.get<engine::Figure>();
    // The figure has a turn of its own in degrees, apart from its object's rotation, so both have
    // to go into the direction it looks.
    const float turn = glm::radians(figure.turn);
    // A figure turned toward +x by `turn` from its object's forward (+z).
    engine::Vec3 forward = preview.rotation() * engine::Vec3(std::sin(turn), 0.0f, std::cos(turn));
    engine::Vec3 toCamera = engine::scene::find("Main Camera")->position() - preview.position();
    // Height is dropped before normalising, so a camera placed above the previews does not lower
    // the result.
    forward.y = toCamera.y = 0.0f;
    // The dot product of two unit vectors is the cosine of the angle between them: 1 at 0 degrees,
    // 0 side on, -1 at 180.
    return glm::dot(glm::normalize(forward), glm::normalize(toCamera));
}

// The previews show their faces; a character just picked turns round once, its back (and number)
// to the player for a moment, while the other side keeps facing the player; neither stands still.
TEST_F(SelectorInHomeSceneTest, PreviewsFaceThePlayerAndAPickTurnsRoundOnce) {
    for (const int reducedMotion : {0, 1}) {
        SCOPED_TRACE(reducedMotion ? "reduced motion" : "full motion");
        // The setting is stored before the scene is built, and each pass opens the scene again, so
        // both passes start with new previews.
        engine::settings::setInt("reducedMotion", reducedMotion);
        openSelection();
        frames(30);
        // This is about 0.94. A value above it means facing the camera to within 20 degrees, and
        // one below its negative means the back is turned just as squarely.
        const float cos20 = std::cos(glm::radians(20.0f));
        for (const GameObject* preview :
             {selector().personajeSeleccionadoIzquierda.get(), selector().personajeSeleccionadoDerecha.get()}) {
            ASSERT_NE(preview, nullptr);
            EXPECT_GT(facingTheCamera(*preview), cos20) << preview->name() << " faces the player";
        }
        // The right preview is measured because it is never picked here, so any change comes from
        // how it stands. With reduced motion the two readings must be exactly equal.
        const float before = facingTheCamera(*selector().personajeSeleccionadoDerecha);
        frames(120);
        if (reducedMotion)
            EXPECT_EQ(facingTheCamera(*selector().personajeSeleccionadoDerecha), before) << "no sway";
        else
            EXPECT_NE(facingTheCamera(*selector().personajeSeleccionadoDerecha), before) << "it sways as it stands";

        ASSERT_TRUE(object("flechaArribaIzquierda").get<engine::Button>()->click());
        // Both start at the cosine's largest value, so the first frame's reading replaces them
        // unless it faces the camera exactly.
        float away = 1.0f, otherSide = 1.0f;
        for (int i = 0; i < 240; ++i) {
            frames();
            // The preview is fetched through the selector in every frame, since the pick has
            // replaced the old object. Keeping the minimum catches the moment when the back shows,
            // whichever frame that falls on.
            away = std::min(away, facingTheCamera(*selector().personajeSeleccionadoIzquierda));
            otherSide = std::min(otherSide, facingTheCamera(*selector().personajeSeleccionadoDerecha));
        }
        EXPECT_LT(away, -cos20) << "the picked one showed its back";
        EXPECT_GT(otherSide, cos20) << "the other side kept its face to the player";
        // By the end of the 240 frames the turn must be complete, so this reads the final pose and
        // not the minimum.
        EXPECT_GT(facingTheCamera(*selector().personajeSeleccionadoIzquierda), cos20) << "and faces the player again";
    }
}

}  // namespace
