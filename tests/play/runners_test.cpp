// The runner pair: formation moves, the half-screen tap rule, the first tap's release, animation pace,
// the fall reaction, collisions by name and the glide.
#include <gtest/gtest.h>

#include "common/datos_partida.h"
#include "common/stored_keys.h"
#include "play/controlador_inputs.h"
#include "play/formation.h"
#include "scenes/gameplay.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class Runners : public GameplayTest {
protected:
    std::array<bool, 3> ocupacion() { return pareja().ocupacion; }
    std::pair<int, int> lanes() { return {izquierdo().carrilActual, derecho().carrilActual}; }
};

TEST_F(Runners, FormationTable) {
    using Lanes = std::pair<int, int>;
    const struct {
        const char* taps;
        Lanes expected;
        std::array<bool, 3> occupied;
    } cases[] = {
        {"", {0, 2}, {true, false, true}},   {"L", {0, 1}, {true, true, false}},   {"LL", {0, 1}, {true, true, false}},
        {"LR", {0, 2}, {true, false, true}}, {"R", {1, 2}, {false, true, true}},   {"RR", {1, 2}, {false, true, true}},
        {"RL", {0, 2}, {true, false, true}}, {"LRR", {1, 2}, {false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.taps);
        loadGameplay();
        frames();
        formation::Lanes planned;  // what the autopilot and the ghost work out for the same taps
        for (const char* t = c.taps; *t; ++t) {
            *t == 'L' ? tapLeft() : tapRight();
            planned = formation::afterTap(planned, *t == 'L' ? -1 : 1);
        }
        EXPECT_EQ(lanes(), c.expected);
        EXPECT_EQ(ocupacion(), c.occupied);
        EXPECT_EQ(Lanes(planned.left, planned.right), c.expected);
    }
}

TEST_F(Runners, TapsOnAnOddScreenSplitAtTheMiddlePixel) {
    engine::input::setScreenSize(1081, 720);
    const struct {
        float x;
        std::pair<int, int> expected;
        int carril;
    } cases[] = {{540.0f, {0, 2}, 2}, {541.0f, {1, 2}, 2}, {539.0f, {0, 1}, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        loadGameplay();
        frames();
        tapAt(c.x);
        EXPECT_EQ(lanes(), c.expected);
        EXPECT_EQ(pelota().carril, c.carril);
    }
}

TEST_F(Runners, OnlyTheFirstTouchComingDownCounts) {
    loadGameplay();
    frames();
    engine::input::queueTouchDown(0, engine::Vec2(100.0f, 300.0f));
    frames(5);  // held: one tap only
    EXPECT_EQ(lanes(), (std::pair<int, int>{0, 1}));
    engine::input::queueTouchDown(1, engine::Vec2(1200.0f, 300.0f));
    frames();  // a second finger is not the first touch of the list
    EXPECT_EQ(lanes(), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(on<ControladorInputs>("ControladorInputs").toquePosIni, engine::Vec2(100.0f, 300.0f));
}

TEST_F(Runners, TwoThumbPlayCountsEveryFingerThatComesDownInOrder) {
    const struct {
        int twoThumbs;  // the stored option
        std::pair<int, int> afterBoth;
        int carril;
        std::pair<int, int> afterHeldAndNew;
    } cases[] = {
        // Left then right in one frame: only the left one, or both (back to spread, the pass to the right).
        {0, {0, 1}, -2, {0, 1}},
        {1, {0, 2}, 2, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twoThumbs);
        engine::settings::setInt(keys::kTwoThumbs, c.twoThumbs);
        loadGameplay();
        frames();
        engine::input::queueTap(0, engine::Vec2(100.0f, 300.0f));
        engine::input::queueTap(1, engine::Vec2(1200.0f, 300.0f));
        frames(2);
        EXPECT_EQ(lanes(), c.afterBoth);
        EXPECT_EQ(pelota().carril, c.carril);
        // A thumb held down, the other comes down: the second touch of the list.
        engine::input::queueTouchDown(0, engine::Vec2(100.0f, 300.0f));
        frames(2);
        engine::input::queueTouchDown(1, engine::Vec2(1200.0f, 300.0f));
        frames(2);
        engine::input::queueTouchUp(0);
        engine::input::queueTouchUp(1);
        frames(2);
        EXPECT_EQ(lanes(), c.afterHeldAndNew);
    }
}

TEST_F(Runners, TheFirstTapReleasesThePauseEvenWhenNothingMoves) {
    loadGameplay();
    frames();
    tapAt(640.0f);  // exactly on the middle: no move, no pass, no release
    EXPECT_TRUE(juego().pause);
    pareja().moverDerecha();
    pareja().moverDerecha();  // closed up on the right: the second moves nothing
    EXPECT_FALSE(juego().pause);
    EXPECT_FALSE(pareja().unaVezPause);
    juego().pause = true;
    pareja().moverIzquierda();
    EXPECT_TRUE(juego().pause);  // later moves leave it alone
}

TEST_F(Runners, AnimationPaceFromSetVelocidad) {
    const struct {
        float vel;
        float expected;
    } cases[] = {{1.0f, 1.0f}, {1.5f, 0.75f}, {2.0f, 1.0f}, {2.5f, 1.25f}, {0.0f, 0.0f}, {10.0f, 3.0f}, {8.0f, 4.0f}};
    loadGameplay();
    frames();
    engine::Animator& ball = on<engine::Animator>("animacionPelota");
    for (const auto& c : cases) {
        pareja().setVelocidad(c.vel);
        EXPECT_FLOAT_EQ(izquierdo().animator->speed, c.expected) << c.vel;
        EXPECT_FLOAT_EQ(derecho().animator->speed, c.expected) << c.vel;
        EXPECT_FLOAT_EQ(ball.speed, c.expected) << c.vel;
    }
    izquierdo().vivo = false;
    pareja().setVelocidad(2.0f);
    EXPECT_FLOAT_EQ(derecho().animator->speed, 1.0f);
    EXPECT_FLOAT_EQ(ball.speed, 0.0f);
}

TEST_F(Runners, FallReactionLamentsKnocksTheBallLooseAndRunsOnce) {
    const struct {
        bool rightFalls;
        bool leftFalls;
        float push;
        const char* lamenter;
    } cases[] = {{true, false, 30.0f, "personajeIzq"},
                 {false, true, -30.0f, "personajeDer"},
                 {true, true, 30.0f, "personajeIzq"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lamenter);
        startRun();
        engine::trace::captureToMemory();
        derecho().vivo = !c.rightFalls;
        izquierdo().vivo = !c.leftFalls;
        frames(12);  // past the hit-stop, so that the ball has had steps to fly in
        engine::trace::close();
        const std::string trace = engine::trace::takeCaptured();
        EXPECT_EQ(on<Personaje>(c.lamenter).animator->state(), "Lamento");
        engine::GameObject& ball = object("Pelota");
        EXPECT_FALSE(ball.get<engine::SphereCollider>()->isTrigger);
        const engine::Rigidbody& body = *ball.get<engine::Rigidbody>();
        EXPECT_FALSE(body.isKinematic);
        EXPECT_FLOAT_EQ(body.drag, 3.0f);
        EXPECT_GT(body.velocity().x * c.push, 0.0f);  // flies off toward the side of the push
        EXPECT_FLOAT_EQ(on<engine::Animator>("animacionPelota").speed, 0.0f);
        std::size_t falls = 0;
        for (std::size_t at = trace.find("\"clip\":\"caida\""); at != std::string::npos;
             at = trace.find("\"clip\":\"caida\"", at + 1))
            ++falls;
        EXPECT_EQ(falls, 1u);
        EXPECT_FALSE(pareja().unaVez);
    }
}

TEST_F(Runners, CollisionsFellTheRunnerOnlyForObstacleCopies) {
    loadGameplay();
    frames();
    engine::GameObject& original = world->create("Enem1");
    derecho().onCollisionEnter(original);
    EXPECT_TRUE(derecho().vivo);

    engine::GameObject& defender = world->instantiate(plantillaEnem1());
    derecho().onCollisionEnter(defender);
    EXPECT_FALSE(derecho().vivo);
    EXPECT_TRUE(derecho().animator->getBool("CaidaEspaldas"));

    engine::GameObject& cone = world->instantiate(plantillaConoPrefab());
    withoutObstacles();
    tapLeft();  // time runs: physics steps
    izquierdo().onCollisionEnter(cone);
    EXPECT_FALSE(izquierdo().vivo);
    EXPECT_EQ(izquierdo().animator->state(), "Caida");
    steps(2);  // the impulse is applied with the next physics step
    EXPECT_GT(cone.get<engine::Rigidbody>()->velocity().z, 0.0f);
}

TEST_F(Runners, AfterAFallTapsChangeNoLaneButStillTheOccupancy) {
    startRun();
    derecho().vivo = false;
    frames();
    tapRight();
    EXPECT_EQ(lanes(), (std::pair<int, int>{0, 1}));
    EXPECT_EQ(ocupacion(), (std::array<bool, 3>{true, false, true}));
}

TEST_F(Runners, GlideStartsFromTheNameAndReachesTheLane) {
    loadGameplay();
    EXPECT_FLOAT_EQ(izquierdo().distanciaX, -1.5f);
    EXPECT_FLOAT_EQ(derecho().distanciaX, 1.5f);
    EXPECT_EQ(izquierdo().carriles, &DatosPartida::carriles);
    EXPECT_EQ(object("personajeIzq").position(), engine::Vec3(-1.5f, 0.5f, 0.0f));

    // A left runner under another name slides in from the right.
    engine::GameObject& other = world->create("corredor");
    Personaje& renamed = other.add<Personaje>();
    EXPECT_FLOAT_EQ(renamed.distanciaX, 1.5f);

    frames();
    tapRight();  // the left runner steps to the middle lane, turned 40 degrees
    EXPECT_NEAR(engine::toEulerDegrees(object("personajeIzq").rotation()).y, 40.0f, 0.01f);
    frames(14);  // a quarter of a second of gliding: nine tenths of the lane
    EXPECT_NEAR(object("personajeIzq").position().x, 0.0f, 0.15f);
    frames(60);
    EXPECT_NEAR(object("personajeIzq").position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(object("personajeIzq").position().y, 0.5f, 1e-5f);
    const engine::Quat q = object("personajeIzq").rotation();
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-3f);  // straight ahead again
}

}  // namespace
}  // namespace zintaro::testing
