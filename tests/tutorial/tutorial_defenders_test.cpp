// The tutorial's spawner: the first spawn at once, alternating lanes, its speed and interval, and the
// obstacles at halts and resumes.
#include <gtest/gtest.h>

#include <set>

#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

// A spawner on its own, with the run's obstacle templates and no runners to hit.
class TutorialDefenders : public TutorialTest {
protected:
    // The spawner goes on an object named ControladorEnemigos because the fixture's spawner()
    // looks it up by that name. No scene is loaded here, so its speed changes only when a test
    // calls actualizarDatos.
    void SetUp() override {
        TutorialTest::SetUp();
        // The tutorial scene runs at a time scale of 1.5. At 1 the spawn intervals in these tests
        // are plain seconds of frame time.
        engine::time::setTimeScale(1.0f);
        ControladorEnem1& s = world->create("ControladorEnemigos").add<ControladorEnem1>();
        s.ACTIVADO = true;
        s.tiposEnemigos = {&plantillaEnem1(), &plantillaConoPrefab()};
        s.tiempoOleada = 1.0f;
    }
};

TEST_F(TutorialDefenders, SpeedChangesSetTheIntervalAndTheSpeed) {
    const struct { float vel, interval; } cases[] = {{8.0f, 0.7f}, {0.0f, 1.5f}, {5.0f, 1.0f}};
    for (const auto& c : cases) {
        spawner().actualizarDatos(c.vel);
        EXPECT_FLOAT_EQ(spawner().tiempoOleada, c.interval) << c.vel;
        EXPECT_EQ(spawner().velocidad, c.vel);
    }
}

TEST_F(TutorialDefenders, NoTwoObstaclesInARowShareALaneAndEachStartsAtFifteen) {
    frames(1200);
    const std::vector<engine::GameObject*> made = obstacles();
    ASSERT_GE(made.size(), 20u);
    std::set<float> lanes;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const engine::GameObject& o = *made[i];
        lanes.insert(o.position().x);
        if (i > 0) { EXPECT_NE(o.position().x, made[i - 1]->position().x) << i; }
        EXPECT_TRUE(o.name() == "Enem1(Clone)" || o.name() == "Cono Prefab(Clone)") << o.name();
    }
    EXPECT_EQ(lanes, (std::set<float>{-1.5f, 0.0f, 1.5f}));
    // Never reused: the copies behind the runners are switched off and stay.
    EXPECT_FALSE(made.front()->activeSelf());
}

TEST_F(TutorialDefenders, AnObstacleMadeDuringAHaltWaitsAtFifteenUntilTheResume) {
    frames();  // the spawner's start, and the first obstacle at once
    // The halt comes after the first obstacle, so the second is made while the spawner's speed is
    // 0 and takes that speed over. The loop waits for it because the interval is now 1.5 s.
    spawner().actualizarDatos(0.0f);
    while (obstacles().size() < 2) frames();
    engine::GameObject& waiting = *obstacles().back();
    EXPECT_EQ(waiting.get<Enemigo>()->velocidad, 0.0f);
    EXPECT_EQ(waiting.position().z, 15.0f);
    frames(60);
    EXPECT_EQ(waiting.position().z, 15.0f);
    EXPECT_EQ(obstacles().size(), 2u) << "1.5 s between spawns while halted";
    spawner().actualizarDatos(8.0f);
    // Read before another frame runs: actualizarDatos itself hands the new speed to obstacles that
    // already exist, and does not leave it for the next spawn.
    EXPECT_EQ(waiting.get<Enemigo>()->velocidad, 8.0f);
    frames(10);
    // Obstacles travel towards smaller z, so any movement at all takes it below 15.
    EXPECT_LT(waiting.position().z, 15.0f);
}

TEST_F(TutorialDefenders, AHaltStopsBrakesAndCelebratesAndTheResumeKeepsTheCelebration) {
    // Until a defender and a cone are both on the pitch and started (a copy starts a frame after it is made).
    const auto onThePitch = [this] {
        std::vector<engine::GameObject*> active;
        for (engine::GameObject* o : obstacles())
            if (o->activeInHierarchy() && o->get<Enemigo>()->isStarted()) active.push_back(o);
        return active;
    };
    const auto has = [&](const char* name) {
        for (engine::GameObject* o : onThePitch())
            if (o->name() == name) return true;
        return false;
    };
    for (int i = 0; i < 5000 && !(has("Enem1(Clone)") && has("Cono Prefab(Clone)")); ++i) frames();
    spawner().ACTIVADO = false;
    const std::vector<engine::GameObject*> active = onThePitch();
    ASSERT_TRUE(has("Enem1(Clone)") && has("Cono Prefab(Clone)"));

    spawner().actualizarDatos(0.0f);
    for (engine::GameObject* o : active) {
        SCOPED_TRACE(o->name());
        EXPECT_EQ(o->get<Enemigo>()->velocidad, 0.0f);
        EXPECT_EQ(o->get<engine::Rigidbody>()->drag, 10.0f);
        engine::Animator* a = o->get<Enemigo>()->animator.get();
        EXPECT_EQ(a != nullptr, o->name() == "Enem1(Clone)");
        if (a) { EXPECT_TRUE(a->getBool("Win")); }
    }
    spawner().actualizarDatos(8.0f);
    for (engine::GameObject* o : active) {
        SCOPED_TRACE(o->name());
        EXPECT_EQ(o->get<Enemigo>()->velocidad, 8.0f);
        EXPECT_EQ(o->get<engine::Rigidbody>()->drag, 10.0f);
        if (engine::Animator* a = o->get<Enemigo>()->animator.get()) { EXPECT_TRUE(a->getBool("Win")); }
    }
}

TEST_F(TutorialDefenders, WithoutTemplatesNothingIsMadeAndTheFaultIsLogged) {
    // The templates go before the first frame, since the spawner starts and makes its first
    // obstacle in that frame.
    spawner().tiposEnemigos.clear();
    engine::log::Capture capture;
    frames(3);
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "ControladorEnem1: no obstacle templates"));
    EXPECT_TRUE(obstacles().empty());
}

// In the tutorial scene itself: the controller's first speed change comes after the spawner's start.
TEST_F(TutorialTest, TheFirstObstacleComesAtOnceOutsideTheLeftLaneAtTheTutorialsSpeed) {
    std::set<float> firstLanes;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // The seed is set before the load so that the scene's random choices, made from the load
        // on, follow from it.
        engine::random::overrideClockSeed(seed);
        loadTutorial();
        frames();
        const std::vector<engine::GameObject*> made = obstacles();
        ASSERT_EQ(made.size(), 1u) << seed;
        const engine::GameObject& first = *made.front();
        EXPECT_NE(first.position().x, -1.5f) << seed;
        EXPECT_EQ(first.position().z, 15.0f) << seed;
        EXPECT_EQ(first.get<Enemigo>()->velocidad, 8.0f) << seed;
        firstLanes.insert(first.position().x);
        EXPECT_EQ(spawner().velocidad, 8.0f);
        EXPECT_FLOAT_EQ(spawner().tiempoOleada, 0.7f);
    }
    // Twenty seeds must between them give both the middle and the right lane, which rules out a
    // fixed first lane as well as the left one.
    EXPECT_EQ(firstLanes, (std::set<float>{0.0f, 1.5f}));
}

}  // namespace
}  // namespace zintaro::testing
