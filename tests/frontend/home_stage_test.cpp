// The home screen's stage: the stored pair idling in view above the menu, the ball going between
// them, and the camera's slow sway (none with reduced motion).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/home_pair.h"
#include "characters/roster_models.h"
#include "characters/seleccionar.h"
#include "frontend/front_end_fixture.h"
#include "frontend/home_camera_sway.h"
#include "frontend/home_controller.h"
#include "platform/ui/ui_layout.h"

namespace zintaro::testing {
namespace {

// Runs the real home scene frame by frame and compares what its objects do with the stored
// settings, the camera's base position and the laid-out menu. Stored ids, reduced motion and the
// screen size are written before loadHome, so the scene starts with them. The tests then step
// frames and sample the figures, the ball and the camera, or change the home state and look at
// what is left on the stage. Frame counts take 60 frames as one second.
class HomeStageTest : public FrontEndTest {
protected:
    void loadHome() {
        ASSERT_TRUE(world->loadSceneNow("inicio"));
        frames();
    }
    static HomeController& home() { return on<HomeController>("StateController"); }
    static HomePair& pair() { return on<HomePair>("ParejaInicio"); }
    static engine::GameObject& camera() { return *engine::scene::find("Main Camera"); }
    static float yaw(const engine::GameObject& o) { return engine::toEulerDegrees(o.localRotation()).y; }
};

TEST_F(HomeStageTest, TheIdlePairIsTheStoredPairAndTheSelectorOpensOnTheSame) {
    // The first two numbers are stored, the last two expected. With 0 and 0 the left keeps 0 and
    // the right gets 1, the lowest id not taken; with 4 and 4 that lowest id is 0. The unknown 99
    // becomes 0 and leaves the valid 2 alone.
    const struct {
        int storedLeft, storedRight, left, right;
    } cases[] = {
        {3, 0, 3, 0},   // as stored
        {0, 0, 0, 1},   // a fresh install: the default pair
        {4, 4, 4, 0},   // the same id twice: the right side takes the lowest other
        {99, 2, 0, 2},  // an id beyond the roster
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedLeft) + "," + std::to_string(c.storedRight));
        engine::settings::setInt("selCharIdLeft", c.storedLeft);
        engine::settings::setInt("selCharIdRight", c.storedRight);
        // Written on every pass, so that a case does not depend on the state the one before it
        // ended in.
        engine::settings::setInt("HomeState", 0);
        loadHome();
        for (const auto& [name, id] : {std::pair{"ParejaIzquierda", c.left}, std::pair{"ParejaDerecha", c.right}}) {
            engine::GameObject* o = engine::scene::find(name);
            ASSERT_NE(o, nullptr) << name;
            engine::Figure dressed;
            // The expected look comes from dressing a blank figure with the same id, so the test
            // holds no colours or sizes of its own to keep up to date.
            dressAs(static_cast<std::size_t>(id), dressed);
            const engine::Figure& shown = *o->get<engine::Figure>();
            EXPECT_EQ(shown.top, dressed.top) << name;
            EXPECT_EQ(shown.bottoms, dressed.bottoms) << name;
            EXPECT_EQ(shown.hair, dressed.hair) << name;
            EXPECT_EQ(shown.height, dressed.height) << name;
        }
        // The selection shows the very pair the home screen showed, and the home pair makes way.
        home().ChangeState(1);
        frames(2);
        const seleccionar& selector = on<seleccionar>("Selector");
        EXPECT_EQ(selector.indexIzquierda, c.left);
        EXPECT_EQ(selector.indexDerecha, c.right);
        // The lookup by name must now come back empty for the left figure and the ball, which were
        // on the stage before the change.
        EXPECT_EQ(engine::scene::find("ParejaIzquierda"), nullptr);
        EXPECT_EQ(engine::scene::find("BalonInicio"), nullptr);
    }
}

TEST_F(HomeStageTest, ThePairKeepsTheBallGoingBetweenThemAndNoTwoSecondsStandStill) {
    loadHome();
    engine::GameObject& left = *engine::scene::find("ParejaIzquierda");
    engine::GameObject& right = *engine::scene::find("ParejaDerecha");
    engine::GameObject& ball = *engine::scene::find("BalonInicio");
    // These flags and the highest point gather over the whole run, while posed starts again in
    // every window.
    bool juggled = false, kicked = false, ballAtLeft = false, ballAtRight = false;
    float highest = 0.0f;
    const int turns = 2;
    // The extra 60 frames round the run to the nearest whole window of 120: if a turn took 10.5
    // seconds, two would be 1260 frames, and 1320 / 120 gives 11 windows, where 1260 / 120 would
    // give 10 and cut the second turn short.
    const int total = static_cast<int>(turns * HomePair::kTurnSeconds * 60.0f) + 60;
    for (int window = 0; window < total / 120; ++window) {
        // Positions and angles are compared between the two ends of a window, so a movement that
        // returns to its start does not show there; a pose seen in any frame between counts as
        // well.
        const engine::Vec3 ballBefore = ball.position(), cameraBefore = camera().position();
        const float leftBefore = yaw(left), rightBefore = yaw(right);
        bool posed = false;
        for (int i = 0; i < 120; ++i) {
            frames();
            for (engine::GameObject* figure : {&left, &right}) {
                const engine::Animator& a = *figure->get<engine::Animator>();
                juggled = juggled || a.getBool("Malabares");
                kicked = kicked || a.getBool("Toque");
                posed = posed || a.getBool("Malabares") || a.getBool("Toque");
            }
            const engine::Vec3 b = ball.position();
            highest = std::max(highest, b.y);
            // The ball counts as being with a figure within half a unit of the figure's own
            // position, so a ball high in the air above it does not.
            ballAtLeft = ballAtLeft || glm::distance(b, left.position()) < 0.5f;
            ballAtRight = ballAtRight || glm::distance(b, right.position()) < 0.5f;
        }
        SCOPED_TRACE("two seconds from frame " + std::to_string(window * 120));
        const bool pairMoved = glm::distance(ball.position(), ballBefore) > 0.05f ||
                               std::fabs(yaw(left) - leftBefore) > 2.0f || std::fabs(yaw(right) - rightBefore) > 2.0f ||
                               posed;
        EXPECT_TRUE(pairMoved);
        // The camera is checked apart from the pair, so a moving ball cannot hide a camera that
        // has stopped.
        EXPECT_GT(glm::distance(camera().position(), cameraBefore), 0.01f);
    }
    EXPECT_TRUE(juggled);
    EXPECT_TRUE(kicked);
    EXPECT_GT(highest, 0.6f) << "kept up off the grass";
    EXPECT_TRUE(ballAtLeft && ballAtRight) << "passed both ways";
}

TEST_F(HomeStageTest, TheCameraSwaysOnTheHomeMenuOnlyAndNotAtAllWithReducedMotion) {
    for (const int reduced : {0, 1}) {
        SCOPED_TRACE(reduced);
        engine::settings::setInt("reducedMotion", reduced);
        loadHome();
        // A copy taken after loading, against which every later camera position is measured.
        const engine::Vec3 base = on<HomeCameraSway>("Main Camera").posicionBase;
        float farthest = 0.0f;
        for (int i = 0; i < 600; ++i) {
            frames();
            farthest = std::max(farthest, glm::distance(camera().localPosition(), base));
        }
        if (reduced == 1) {
            // Exactly zero, with no tolerance: with the option on, the camera may not leave its
            // base in any of the 600 frames.
            EXPECT_EQ(farthest, 0.0f);
            continue;
        }
        EXPECT_GT(farthest, 0.1f);
        EXPECT_LT(farthest, 0.6f) << "a slow drift, not a swing";
        // Switched on while the home menu shows (its settings), the option stops the sway at once.
        engine::settings::setInt("reducedMotion", 1);
        frames();
        EXPECT_EQ(camera().localPosition(), base);
        // Sway is allowed again before the state changes, so the stillness checked next comes from
        // leaving the home menu and not from the option.
        engine::settings::setInt("reducedMotion", 0);
        // The selection menu's panels follow the previews: the camera settles back and stays.
        home().ChangeState(2);
        frames(120);
        EXPECT_LT(glm::distance(camera().localPosition(), base), 1e-4f);
        // The second wait shows that the camera stays at its base and was not just passing through
        // it when first measured.
        frames(120);
        EXPECT_LT(glm::distance(camera().localPosition(), base), 1e-4f);
    }
}

TEST_F(HomeStageTest, ThePairStandsInViewBetweenTheRecordsAndThePlayButtonOnEveryScreen) {
    const struct { int width, height; } screens[] = {{1280, 720}, {800, 600}, {720, 1280}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::input::setScreenSize(s.width, s.height);
        loadHome();
        // Fetched after loadHome, so that it is the camera of the scene just loaded.
        const engine::Camera& lens = *camera().get<engine::Camera>();
        // Checked all through one turn of the routine, the sway included.
        for (int frame = 0; frame < static_cast<int>(HomePair::kTurnSeconds * 60.0f); frame += 30) {
            // The view is sampled every half second, and the layout is built anew for each sample.
            frames(30);
            engine::ui_layout::Layout layout;
            engine::ui_layout::build(*world, engine::Vec2(static_cast<float>(s.width), static_cast<float>(s.height)),
                                     layout);
            // Screen y grows upwards here, so a rectangle's position is its lower edge and adding
            // the height gives its top. If Play is not found, playTop stays 0 and the assertion
            // below stops the test; if the label is not found, the limit stays at the top of the
            // screen.
            float playTop = 0.0f, labelsBottom = static_cast<float>(s.height);
            for (const engine::ui_layout::Element& e : layout.elements) {
                if (e.object->name() == "botonJugar") playTop = e.rect.position.y + e.rect.size.y;
                if (e.object->name() == "metrosTotales") labelsBottom = e.rect.position.y;
            }
            ASSERT_GT(playTop, 0.0f);
            for (const char* name : {"ParejaIzquierda", "ParejaDerecha"}) {
                const engine::GameObject& figure = *engine::scene::find(name);
                // The figure's height is a factor on 1.8 units, so 1.1 would put the top of the
                // head at 1.98.
                const float tall = 1.8f * figure.get<engine::Figure>()->height;
                // Points 0.35 to either side of the centre stand for the body's width, so a figure
                // half out of the picture fails.
                for (const float side : {-0.35f, 0.35f}) {
                    const engine::Vec3 feet =
                        lens.worldToScreenPoint(figure.position() + engine::Vec3(side, 0.0f, 0.0f));
                    const engine::Vec3 head =
                        lens.worldToScreenPoint(figure.position() + engine::Vec3(side, tall, 0.0f));
                    EXPECT_GT(feet.x, 0.0f) << name;
                    EXPECT_LT(feet.x, static_cast<float>(s.width)) << name;
                    EXPECT_GT(feet.y, playTop) << name << " above Play";
                    // The head may reach up to 8 pixels past the label's lower edge.
                    EXPECT_LT(head.y, labelsBottom + 8.0f) << name << " under the records";
                }
            }
        }
    }
}

}  // namespace
}  // namespace zintaro::testing
