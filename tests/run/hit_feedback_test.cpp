// A hit that lands: the hit-stop and the continue offer's time, the buzz and the burst of grass once per
// hit, the camera's shake (none with reduced motion), and the fall kept whole in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/stored_keys.h"
#include "run/golpe_caida.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class HitFeedback : public GameplayTest {
protected:
    void TearDown() override {
        engine::device::setVibrator({});
        engine::input::setScreenSize(1280, 720);
        GameplayTest::TearDown();
    }
    // A run long past the tutorial's redirect, so that a fall brings the continue offer.
    void startRun() {
        engine::settings::setInt(keys::kTutorial, 3);
        GameplayTest::startRun();
    }
    static GolpeCaida& golpe() { return on<GolpeCaida>("ControladorJuegoo"); }
    static const engine::GameObject& camera() { return object("Main Camera"); }
    // Frames until the offer's countdown has brought the game-over screen; the fixed steps it took.
    std::int64_t stepsUntilGameOver(int* framesTaken = nullptr) {
        const std::int64_t start = engine::time::fixedStepCount();
        int n = 0;
        while (!shown("gameover") && n < 1000) {
            frames();
            ++n;
        }
        EXPECT_TRUE(shown("gameover"));
        if (framesTaken) *framesTaken = n;
        return engine::time::fixedStepCount() - start;
    }
    // The first frame of the fall: the runner is brought down and the run's end comes in the same frame.
    void fall() {
        derecho().vivo = false;
        frames();
    }
};

TEST_F(HitFeedback, TheHitStopHoldsGameTimeAboutATenthOfASecondWhileTheTimeScaleStaysAtOne) {
    startRun();
    juego().segundosCaida = 0.0f;  // the hold alone, without the slow-down that follows a fall
    fall();
    ASSERT_TRUE(shown("botonRetry")) << "without the slow-down the offer is up from the fall's frame";
    const double clock = engine::time::time();
    const std::int64_t steps = engine::time::fixedStepCount();
    int held = 0;
    while (engine::time::time() == clock && held < 60) {
        EXPECT_FLOAT_EQ(engine::time::timeScale(), 1.0f) << "the hold never touches the time scale";
        frames();
        ++held;
    }
    // The frame that moves again is not held: 0.1 s at 60 frames a second is 6 frames.
    EXPECT_EQ(held - 1, 6);
    EXPECT_LE(engine::time::fixedStepCount() - steps, 1);
    const double after = engine::time::time();
    frames(3);
    EXPECT_NEAR(engine::time::time() - after, 3.0 / 60.0, 1e-6) << "game time runs on at its own pace";
}

TEST_F(HitFeedback, TheOffersCountdownTakesAsManyStepsWithTheHitStopAndOnlyItsFramesLonger) {
    struct Case {
        float hitStop;
        std::int64_t steps = 0;
        int frames = 0;
    };
    std::vector<Case> cases{{0.0f}, {0.1f}};
    for (Case& c : cases) {
        startRun();
        golpe().duracionParon = c.hitStop;
        juego().segundosCaida = 0.0f;  // the hold alone
        fall();
        c.steps = stepsUntilGameOver(&c.frames);
        EXPECT_FALSE(shown("botonRetry"));
    }
    EXPECT_GT(cases[0].steps, 150) << "the bar runs for some seconds";
    EXPECT_EQ(cases[1].steps, cases[0].steps);
    EXPECT_EQ(cases[1].frames - cases[0].frames, 6);
}

// "Watch a video" pressed while the world is held: the run waits frozen for the video and the hold's
// end does not start it again.
TEST_F(HitFeedback, AContinueAskedForDuringTheHitStopKeepsTheRunStill) {
    startRun();
    fall();
    juego().continuar();
    frames(30);
    EXPECT_FLOAT_EQ(engine::time::timeScale(), 0.0f);
    const double clock = engine::time::time();
    frames(10);
    EXPECT_EQ(engine::time::time(), clock);
}

TEST_F(HitFeedback, AHitBuzzesOnceAndThrowsGrassWhereTheRunnerMetTheObstacle) {
    std::vector<int> buzzes;
    engine::device::setVibrator([&](int ms) { buzzes.push_back(ms); });
    startRun();
    // A defender right in front of the right-hand runner.
    engine::GameObject& defender = *spawner().EnemigosInactivos.front();
    defender.setActive(true);
    defender.setPosition(engine::Vec3(derecho().object().position().x, 0.0f, 0.8f));
    const std::int64_t bursts = engine::effects::burstsAsked();
    fall();
    ASSERT_EQ(buzzes.size(), 1u);
    EXPECT_GE(buzzes[0], 60);
    EXPECT_LE(buzzes[0], 100);
    ASSERT_EQ(engine::effects::burstsAsked(), bursts + 1);
    const engine::effects::Burst b = engine::effects::lastBurst();
    EXPECT_GT(b.count, 10);
    EXPECT_NEAR(b.at.x, derecho().object().position().x, 0.1f);
    EXPECT_GT(b.at.z, 0.1f) << "between the runner at z = 0 and the defender";
    EXPECT_LT(b.at.z, 0.7f) << "between the runner at z = 0 and the defender";

    // The partner going down as well, and the rest of the run's end: still the one hit.
    izquierdo().vivo = false;
    frames(120);
    EXPECT_EQ(buzzes.size(), 1u);
    EXPECT_EQ(engine::effects::burstsAsked(), bursts + 1);
}

// The fall is seen: the game slows to a stop over half a second of real time, then the offer comes with
// its bar full and the clock running again; with reduced motion there is no slow-down, only a shorter
// wait at the game's own pace.
TEST_F(HitFeedback, TheGameSlowsToAStopShowingTheFallThenTheOfferComes) {
    struct Case {
        int reducedMotion;
        int framesBefore, framesAfterMost;  // the offer comes in this window of frames
        bool slows;
    };
    for (const Case c : {Case{0, 28, 32, true}, Case{1, 16, 20, false}}) {
        SCOPED_TRACE(::testing::Message() << "reduced motion " << c.reducedMotion);
        engine::settings::setInt(keys::kReducedMotion, c.reducedMotion);
        startRun();
        fall();
        int n = 0;
        float lowest = 1.0f, previous = 1.0f;
        bool neverFaster = true;
        while (!shown("botonRetry") && n < 120) {
            const float scale = engine::time::timeScale();
            neverFaster = neverFaster && scale <= previous + 1e-6f;
            previous = scale;
            lowest = std::min(lowest, scale);
            EXPECT_FALSE(shown("timeBar"));
            frames();
            ++n;
        }
        EXPECT_GE(n, c.framesBefore);
        EXPECT_LE(n, c.framesAfterMost);
        EXPECT_TRUE(neverFaster) << "slowing down, never speeding up";
        if (c.slows) {
            EXPECT_LT(lowest, 0.1f) << "down to a stop";
        } else {
            EXPECT_FLOAT_EQ(lowest, 1.0f) << "no slow motion";
        }
        EXPECT_FLOAT_EQ(engine::time::timeScale(), 1.0f) << "the offer's countdown runs on the clock";
        EXPECT_FLOAT_EQ(on<engine::Image>("timeBar").scale().x, 1.0f) << "the bar starts full";
        carried().retryUnaVez = false;  // the next run offers to continue again
    }
}

TEST_F(HitFeedback, TheBuzzIsLeftOutWithReducedMotionOrTheVibrationSwitchOff) {
    struct Case {
        int reducedMotion, vibrationOff;
        bool buzzes;
    };
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}, Case{1, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << "reduced motion " << c.reducedMotion << ", off " << c.vibrationOff);
        std::vector<int> buzzes;
        engine::device::setVibrator([&](int ms) { buzzes.push_back(ms); });
        engine::settings::setInt(keys::kReducedMotion, c.reducedMotion);
        engine::settings::setInt(keys::kVibrationOff, c.vibrationOff);
        startRun();
        fall();
        frames(30);
        EXPECT_EQ(buzzes.size(), c.buzzes ? 1u : 0u);
        engine::device::setVibrator({});
    }
}

TEST_F(HitFeedback, TheGameOverScreenComingBackIsNoHit) {
    std::vector<int> buzzes;
    engine::device::setVibrator([&](int ms) { buzzes.push_back(ms); });
    loadGameplay();
    frames();
    carried().vuelveGameOver = true;
    loadGameplay();
    frames(30);
    ASSERT_FALSE(derecho().vivo) << "the re-entry lays the runner down";
    EXPECT_TRUE(buzzes.empty());
    const double clock = engine::time::time();
    frames();
    EXPECT_GT(engine::time::time(), clock) << "no hit-stop either";
}

TEST_F(HitFeedback, TheCameraShakesOnItsWayToTheFallsViewUnlessMotionIsReduced) {
    struct Case {
        int reducedMotion;
        float shake = 0.0f;  // farthest off the straight glide
        int framesMoving = 0;
        engine::Vec3 rest{0.0f};
    };
    std::vector<Case> cases{{0}, {1}};
    for (Case& c : cases) {
        engine::settings::setInt(keys::kReducedMotion, c.reducedMotion);
        startRun();
        const engine::Vec3 start = camera().localPosition();
        frames(10);
        EXPECT_EQ(camera().localPosition(), start) << "no shake before a fall";
        fall();
        std::vector<engine::Vec3> path{camera().localPosition()};
        for (int i = 0; i < 90; ++i) {
            frames();
            path.push_back(camera().localPosition());
        }
        c.rest = path.back();
        for (std::size_t i = 1; i < path.size(); ++i)
            if (path[i] != path[i - 1]) c.framesMoving = static_cast<int>(i);
        const engine::Vec3 line = glm::normalize(c.rest - start);
        for (const engine::Vec3& p : path) {
            const engine::Vec3 off = p - start;
            c.shake = std::max(c.shake, glm::length(off - line * glm::dot(off, line)));
        }
    }
    EXPECT_GT(cases[0].shake, 0.02f);
    EXPECT_LT(cases[0].shake, 0.3f) << "a little shake, not a jolt";
    EXPECT_GT(cases[0].framesMoving, 10) << "a glide, in real time";
    EXPECT_LT(cases[0].framesMoving, 60) << "and then the camera rests";
    EXPECT_LT(cases[1].shake, 1e-4f);
    EXPECT_EQ(cases[1].framesMoving, 0) << "reduced motion: the fall's view at once";
    EXPECT_LT(glm::length(cases[0].rest - cases[1].rest), 1e-4f) << "both rest on the same view";
}

TEST_F(HitFeedback, ReducedMotionKeepsTheSpeedLinesAway) {
    for (const int reduced : {0, 1}) {
        engine::settings::setInt(keys::kReducedMotion, reduced);
        startRun();
        juego().puntos = 20;
        juego().nivel = 3.0f;
        juego().subirNivel();  // level 4: the speed lines start
        ASSERT_EQ(juego().nivel, 4.0f);
        EXPECT_EQ(shown("ParticulasVelocidad"), reduced == 0) << "reduced motion " << reduced;
    }
}

// The fallen runner (standing at first, then lying along the run, on the back toward the camera or face
// down away from it) and the obstacle stay whole in the lower middle of the screen, at every screen shape.
TEST_F(HitFeedback, TheFallStaysWholeInTheLowerMiddleOfTheScreen) {
    struct Case {
        int width, height;
        bool onTheBack;
        float obstacleX;
    };
    const Case cases[] = {{1280, 720, true, 1.5f}, {1280, 720, false, 1.5f}, {800, 600, true, 0.0f},
                          {800, 600, false, 1.5f}, {720, 1280, true, 1.5f},  {720, 1280, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << (c.onTheBack ? " on the back" : " face down"));
        engine::input::setScreenSize(c.width, c.height);
        startRun();
        Personaje& runner = derecho();
        engine::GameObject& obstacle = *spawner().EnemigosInactivos.front();
        obstacle.setActive(true);
        obstacle.setPosition(engine::Vec3(c.obstacleX, 0.0f, 0.9f));
        if (c.onTheBack) runner.object().getInChildren<engine::Animator>()->setBool("CaidaEspaldas", true);
        fall();
        const engine::Vec3 o = obstacle.position();  // a cone may fly off once hit
        frames(60);
        const engine::Camera& lens = *camera().get<engine::Camera>();
        const engine::Vec3 at = runner.object().position();
        const float lying = c.onTheBack ? -1.8f : 1.8f;
        for (const engine::Vec3& p :
             {engine::Vec3(at.x, 0.0f, 0.0f), engine::Vec3(at.x, 1.8f, 0.0f), engine::Vec3(at.x, 0.0f, lying),
              engine::Vec3(o.x, 0.0f, o.z), engine::Vec3(o.x, 1.8f, o.z)}) {
            const engine::Vec3 s = lens.worldToScreenPoint(p);
            EXPECT_GT(s.z, 0.0f) << "in front of the camera";
            EXPECT_GT(s.x, 0.1f * static_cast<float>(c.width)) << p.x << "," << p.y << "," << p.z;
            EXPECT_LT(s.x, 0.9f * static_cast<float>(c.width)) << p.x << "," << p.y << "," << p.z;
            // The lower band of the picture (screen heights count up from the bottom), under the end
            // screens' panels and rows.
            EXPECT_GT(s.y, 0.05f * static_cast<float>(c.height)) << p.x << "," << p.y << "," << p.z;
            EXPECT_LT(s.y, 0.45f * static_cast<float>(c.height)) << p.x << "," << p.y << "," << p.z;
        }
    }
}

}  // namespace
}  // namespace zintaro::testing
