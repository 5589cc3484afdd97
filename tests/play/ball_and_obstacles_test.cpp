// The ball's passes, crossing and deflection; the spawner's pool, lane rule and speeds; the slide table.
#include <gtest/gtest.h>

#include <set>

#include "play/colisiones_pelota.h"
#include "scenes/gameplay.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

// Drives the ball through the loaded gameplay scene and reads back two separate things: carril,
// the direction it points (2 right, -2 left), and its x position, which follows over the next
// steps. Sounds are checked through the engine's trace, so a test has to capture the trace before
// it makes the passes.
class Ball : public GameplayTest {
protected:
    float ballX() { return object("Pelota").position().x; }
    int passSounds(const std::string& trace) {
        int n = 0;
        // Searching on from one character past each hit counts each occurrence once.
        for (std::size_t at = trace.find("\"clip\":\"pase\""); at != std::string::npos;
             at = trace.find("\"clip\":\"pase\"", at + 1))
            ++n;
        return n;
    }
};

TEST_F(Ball, PassesTurnTheDirectionAndSoundOnlyWhenItChanges) {
    loadGameplay();
    engine::trace::captureToMemory();
    pelotica& ball = pelota();
    ball.pase_derecha();
    EXPECT_EQ(ball.carril, 2);
    // Silent because the ball already pointed right after loading, so this pass changed nothing.
    EXPECT_EQ(passSounds(engine::trace::takeCaptured()), 0);
    ball.pase_izquierda();
    EXPECT_EQ(ball.carril, -2);
    ball.pase_izquierda();
    // Both left passes fall in this count, but only the one that turned 2 into -2 sounds.
    EXPECT_EQ(passSounds(engine::trace::takeCaptured()), 1);
    engine::trace::close();
    // Unlike the passes, vuelve has no fixed side: it flips the current direction, so two calls
    // end where they began.
    ball.vuelve();
    EXPECT_EQ(ball.carril, 2);
    ball.vuelve();
    EXPECT_EQ(ball.carril, -2);
}

// The lanes at -1.5 and 1.5 lie 3 units apart, so three of the six steps bring the ball to 0. A
// pass made there reverses it from where it is, and the way back takes three steps, not six.
TEST_F(Ball, CrossesInSixStepsAndTurnsBackMidway) {
    startRun();
    steps(10);
    ASSERT_FLOAT_EQ(ballX(), -1.5f);  // the run's first tap passed it left
    pelota().pase_derecha();
    steps(3);
    EXPECT_FLOAT_EQ(ballX(), 0.0f);
    pelota().pase_izquierda();
    steps(3);
    EXPECT_FLOAT_EQ(ballX(), -1.5f);
    pelota().pase_derecha();
    // Five steps must fall short and the sixth land on the lane; the five after that show it stays
    // there without overshooting.
    steps(5);
    EXPECT_LT(ballX(), 1.5f);
    steps(1);
    EXPECT_FLOAT_EQ(ballX(), 1.5f);
    steps(5);
    EXPECT_FLOAT_EQ(ballX(), 1.5f);
}

TEST_F(Ball, NoTravelOnceARunnerIsDown) {
    startRun();
    izquierdo().vivo = false;
    const float x = ballX();
    steps(6);
    // Only the loose body moves it now, and the left runner's fall pushed it toward -x.
    EXPECT_EQ(pelota().carril, -2);
    pelota().pase_derecha();
    EXPECT_EQ(pelota().carril, 2);
    // The bound is one-sided because drifting further toward -x is allowed; only a move to the
    // right would fail.
    EXPECT_LE(ballX(), x + 1e-3f);
}

// Calls the trigger callback directly, so no physics step is needed. An object that is not an
// obstacle leaves the direction alone, while each entry of a defender flips it, even when the same
// defender enters twice.
TEST_F(Ball, AnObstacleInTheVolumeSendsTheBallBack) {
    loadGameplay();
    colisionesPelota& volume = on<colisionesPelota>("detectorPelota");
    engine::GameObject& stranger = world->create("visitor");
    volume.onTriggerEnter(stranger);
    EXPECT_EQ(pelota().carril, 2);
    engine::GameObject& defender = world->instantiate(plantillaEnem1());
    volume.onTriggerEnter(defender);
    EXPECT_EQ(pelota().carril, -2);
    volume.onTriggerEnter(defender);
    EXPECT_EQ(pelota().carril, 2);
}

using Obstacles = GameplayTest;

TEST_F(Obstacles, PoolOfFifteenInactiveCopiesMadeBeforeTheFirstFrame) {
    loadGameplay();
    const ControladorEnem& s = spawner();
    frames();
    // The list keeps all its copies, active ones too, so its size stays 15 after a spawn;
    // activeSelf tells which are in use.
    ASSERT_EQ(s.EnemigosInactivos.size(), 15u);
    int active = 0;
    for (const auto& ref : s.EnemigosInactivos) {
        ASSERT_TRUE(ref);
        const std::string& name = ref->name();
        EXPECT_TRUE(name == "Enem1(Clone)" || name == "Cono Prefab(Clone)") << name;
        EXPECT_EQ(ref->tag(), "Enemigo");
        EXPECT_FLOAT_EQ(ref->position().z, 45.0f);
        active += ref->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 1);  // the first frame already spawned one
    EXPECT_TRUE(s.EnemigosInactivos[0]->activeSelf());
}

TEST_F(Obstacles, EveryFourthSpawnChangesLane) {
    loadGameplay();
    frames();
    ControladorEnem& s = spawner();
    std::vector<int> spawnLanes;
    for (int i = 0; i < 400; ++i) {
        // A timer at zero makes the spawner due on the next frame, giving one spawn per pass of
        // the loop.
        s.timerSigEnemigo = 0.0f;
        frames();
        spawnLanes.push_back(s.carrilActual);
        for (const auto& ref : s.EnemigosInactivos) ref->setActive(false);  // keep idle copies available
    }
    // The first frame's spawn was the first after the reset: spawnLanes[0] is spawn 2.
    std::set<int> seen;
    for (std::size_t i = 1; i < spawnLanes.size(); ++i) {
        // Index 2 is spawn 4 and is compared with index 1, spawn 3; the next forced change is
        // index 6, spawn 8.
        const std::size_t spawnNumber = i + 2;
        if (spawnNumber % 4 == 0) { EXPECT_NE(spawnLanes[i], spawnLanes[i - 1]) << "spawn " << spawnNumber; }
        seen.insert(spawnLanes[i]);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Spawns in between may repeat a lane.
    int repeats = 0;
    for (std::size_t i = 1; i < spawnLanes.size(); ++i) repeats += spawnLanes[i] == spawnLanes[i - 1] ? 1 : 0;
    EXPECT_GT(repeats, 0);
}

TEST_F(Obstacles, ReuseTakesTheFirstIdleCopyInPoolOrder) {
    loadGameplay();
    frames();
    ControladorEnem& s = spawner();
    // One spawn from the first frame plus 16 here exceeds the 15 copies, so the last attempts find
    // none idle.
    for (int i = 0; i < 16; ++i) {
        s.timerSigEnemigo = 0.0f;
        frames();
    }
    for (const auto& ref : s.EnemigosInactivos) EXPECT_TRUE(ref->activeSelf());  // a full pool places nothing
    // Copies 3 and 7 pass z = -10 and go back to the pool; the next spawn reuses copy 3.
    engine::GameObject& third = *s.EnemigosInactivos[3];
    third.setPosition(engine::Vec3(third.position().x, third.position().y, -10.0f));
    // Stepping this one component by hand sends the copy back without running a frame, in which
    // the spawner could act.
    third.get<Enemigo>()->onFixedStep();
    EXPECT_FALSE(third.activeSelf());
    // With two idle copies the spawner has a choice; copy 7 staying idle shows that the lower
    // index wins.
    s.EnemigosInactivos[7]->setActive(false);
    s.timerSigEnemigo = 0.0f;
    frames();
    EXPECT_TRUE(third.activeSelf());
    EXPECT_FLOAT_EQ(third.position().z, 45.0f);
    EXPECT_FALSE(s.EnemigosInactivos[7]->activeSelf());
    // A reused copy takes the spawner's present speed, not the one it had on its last run.
    EXPECT_FLOAT_EQ(third.get<Enemigo>()->velocidad, s.velocidad);
}

TEST_F(Obstacles, AReusedDefenderStartsItsAnimationAfresh) {
    loadGameplay();
    frames();
    ControladorEnem& s = spawner();
    engine::GameObject* defender = nullptr;
    for (const auto& ref : s.EnemigosInactivos)
        if (ref->name() == "Enem1(Clone)") defender = ref.get();
    ASSERT_NE(defender, nullptr);
    // Leaves the defender as the single idle copy, so the next spawn has to pick it.
    for (const auto& ref : s.EnemigosInactivos) ref->setActive(ref.get() != defender);
    defender->setActive(false);
    engine::Animator& a = *defender->get<engine::Animator>();
    // Stale state from an earlier run: both flags set and the slide playing. Reuse must clear the
    // flags and also return the state to Correr.
    a.setBool("Tirarse", true);
    a.setBool("Win", true);
    a.play("Tirarse");
    s.timerSigEnemigo = 0.0f;
    frames();
    ASSERT_TRUE(defender->activeSelf());
    EXPECT_FALSE(a.getBool("Tirarse"));
    EXPECT_FALSE(a.getBool("Win"));
    EXPECT_EQ(a.state(), "Correr");
}

// The approach speed is 1.8 times vel, and the interval is 2.4 minus a tenth of the approach: vel
// 10 gives 18 and 2.4 - 1.8 = 0.6. Level 3 is the exception, 0.2 shorter than that: 2.4 - 1.575 -
// 0.2 = 0.625. The last row is the stop call, where zero speed leaves the full 2.4.
TEST_F(Obstacles, SpeedChangeTable) {
    const struct {
        float nivel;
        float vel;
        float approach;
        float interval;
    } cases[] = {
        {2.0f, 7.5f, 13.5f, 1.05f},        {2.75f, 8.4375f, 15.1875f, 0.88125f},
        {3.0f, 8.75f, 15.75f, 0.625f},     {4.0f, 10.0f, 18.0f, 0.6f},
        {4.5f, 10.625f, 19.125f, 0.4875f}, {4.75f, 10.9375f, 19.6875f, 0.43125f},
        {5.0f, 11.25f, 20.25f, 0.375f},    {-1.0f, 0.0f, 0.0f, 2.4f},
    };
    loadGameplay();
    frames();
    ControladorEnem& s = spawner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nivel);
        s.actualizarDatos(c.vel, c.nivel);
        EXPECT_NEAR(s.velocidad, c.approach, 1e-5f);
        EXPECT_NEAR(s.tiempoOleada, c.interval, 1e-5f);
    }
}

TEST_F(Obstacles, SpeedZeroStopsBrakesAndCelebratesOnlyWithAnAnimator) {
    startRun();
    ControladorEnem& s = spawner();
    engine::GameObject* defender = nullptr;
    engine::GameObject* cone = nullptr;
    for (const auto& ref : s.EnemigosInactivos) {
        if (!defender && ref->name() == "Enem1(Clone)") defender = ref.get();
        if (!cone && ref->name() == "Cono Prefab(Clone)") cone = ref.get();
    }
    ASSERT_TRUE(defender && cone);
    defender->setActive(true);
    cone->setActive(true);
    frames();
    // A nonzero speed first, to show that the change reaches copies already on the field, so the
    // zeros below come from the stop.
    s.actualizarDatos(10.0f, 4.0f);
    EXPECT_FLOAT_EQ(defender->get<Enemigo>()->velocidad, 18.0f);
    EXPECT_FLOAT_EQ(cone->get<Enemigo>()->velocidad, 18.0f);
    s.actualizarDatos(0.0f, -1.0f);
    for (engine::GameObject* o : {defender, cone}) {
        EXPECT_FLOAT_EQ(o->get<Enemigo>()->velocidad, 0.0f);
        EXPECT_FLOAT_EQ(o->get<engine::Rigidbody>()->drag, 10.0f);
    }
    EXPECT_TRUE(defender->get<engine::Animator>()->getBool("Win"));
    // The cone has no animator, so the stop must brake it without trying to set Win.
    EXPECT_EQ(cone->get<engine::Animator>(), nullptr);
}

TEST_F(Obstacles, ApproachMovesAtTheSpeedAndReturnsBehindTheRunners) {
    startRun();
    engine::GameObject& copy = *spawner().EnemigosInactivos[0];
    copy.setActive(true);
    // The lane that the pair left free after the run's first (left) tap.
    copy.setPosition(engine::Vec3(1.5f, copy.position().y, 10.0f));
    copy.get<Enemigo>()->velocidad = 15.0f;
    steps(10);
    // Ten steps of 0.02 s at speed 15 cover 3 units, from z = 10 to 7.
    EXPECT_NEAR(copy.position().z, 10.0f - 15.0f * 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(copy.position().x, 1.5f);
    // From 7 to the return line at -10 is 17 units, about 57 steps at 0.3 each, so 100 are enough.
    steps(100);
    EXPECT_FALSE(copy.activeSelf());
}

// Each tag answers to one exact level, not to a minimum: tirarse3 slides at 4 but not at 4.5.
// These levels are exact in binary floating point, so comparing them for equality is reliable.
TEST_F(Obstacles, SlideTableByVolumeTagAndExactLevel) {
    const struct {
        const char* tag;
        float nivel;
        bool slides;
    } cases[] = {
        {"tirarse", 2.0f, true},    {"tirarse2", 3.0f, true},  {"tirarse3", 4.0f, true}, {"tirarse3", 4.5f, false},
        {"tirarse4", 4.5f, true},   {"tirarse5", 4.75f, true}, {"tirarse6", 5.0f, true}, {"tirarse", 2.75f, false},
        {"tirarse2", 2.75f, false}, {"Untagged", 3.0f, false},
    };
    loadGameplay();
    frames();
    engine::GameObject& defender = world->instantiate(plantillaEnem1());
    engine::GameObject& cone = world->instantiate(plantillaConoPrefab());
    // Lets the new copies get their start callbacks before their fields are read and their
    // triggers called.
    frames();
    Enemigo& e = *defender.get<Enemigo>();
    engine::Animator& a = *defender.get<engine::Animator>();
    EXPECT_EQ(e.controlador.get(), &object("ControladorJuegoo"));
    EXPECT_FLOAT_EQ(e.distSeguridad, 10.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tag << " at " << c.nivel);
        // Cleared for each row, or a slide from the row before would pass for one in a row that
        // expects none.
        a.setBool("Tirarse", false);
        juego().nivel = c.nivel;
        engine::GameObject& volume = world->create("volume");
        volume.setTag(c.tag);
        e.onTriggerEnter(volume);
        EXPECT_EQ(a.getBool("Tirarse"), c.slides);
        cone.get<Enemigo>()->onTriggerEnter(volume);  // no animator: nothing to do
    }
}

TEST_F(Obstacles, SlideVolumesSitAheadOfTheRunnersByLevel) {
    loadGameplay();
    float previous = 0.0f;
    // The table has to be in order of rising distance, since each volume is compared with the one
    // before; starting from 0 also puts the first ahead of z = 0.
    for (const VolumenDeslizamiento& v : kVolumenesDeslizamiento) {
        const auto tagged = engine::scene::findWithTag(v.tag);
        ASSERT_EQ(tagged.size(), 1u) << v.tag;
        const engine::GameObject& volume = *tagged[0];
        EXPECT_TRUE(volume.get<engine::BoxCollider>()->isTrigger);
        EXPECT_EQ(volume.get<engine::Rigidbody>(), nullptr);
        // Faster levels slide from further away.
        EXPECT_GT(volume.position().z, previous) << v.tag;
        // Copies spawn at z = 45, so a volume must sit nearer than that for an approaching
        // defender to enter it.
        EXPECT_LT(volume.position().z, 45.0f);
        previous = volume.position().z;
    }
}

}  // namespace
}  // namespace zintaro::testing
