// A pass that shows: a trail behind the ball at each turn of its direction, and the passer's kick.
#include <gtest/gtest.h>

#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class VisiblePass : public GameplayTest {
protected:
    static float kick(Personaje& runner) {
        return runner.object().getInChildren<engine::Animator>()->getFloat("Patada");
    }
};

TEST_F(VisiblePass, APassTrailsTheBallAndTheRunnerItLeavesKicksForAMoment) {
    startRun();  // its tap sent the ball left: wait until it rests at the left-hand runner
    frames(60);
    ASSERT_EQ(pelota().carril, -2);
    ASSERT_LT(object("Pelota").position().x, -1.4f);
    EXPECT_EQ(kick(izquierdo()), 0.0f);
    EXPECT_EQ(kick(derecho()), 0.0f);

    const std::int64_t trails = engine::effects::trailsAsked();
    tapRight();
    ASSERT_EQ(engine::effects::trailsAsked(), trails + 1);
    EXPECT_EQ(engine::effects::lastTrail().object.get(), &object("Pelota"));
    EXPECT_GT(engine::effects::lastTrail().seconds, 0.0f);
    EXPECT_GT(kick(izquierdo()), 0.5f) << "the left-hand runner passes to the right";
    EXPECT_EQ(kick(derecho()), 0.0f);
    frames(30);  // half a second
    EXPECT_EQ(kick(izquierdo()), 0.0f) << "the kick is over";
    EXPECT_EQ(engine::effects::trailsAsked(), trails + 1) << "one trail a pass";
}

TEST_F(VisiblePass, ABallTurnedInMidFlightTrailsButNobodyKicksIt) {
    startRun();
    frames(60);
    tapRight();  // off to the right
    ASSERT_GT(object("Pelota").position().x, -1.4f) << "in flight";
    ASSERT_LT(object("Pelota").position().x, -0.5f) << "in flight, far from the right-hand runner";
    const float passing = kick(izquierdo());
    const std::int64_t trails = engine::effects::trailsAsked();
    pelota().carril = -2;  // turned back, as an obstacle in its way does
    frames();
    EXPECT_EQ(engine::effects::trailsAsked(), trails + 1);
    EXPECT_EQ(kick(derecho()), 0.0f);
    EXPECT_LT(kick(izquierdo()), passing) << "the pass's kick fades on; no new one";
}

TEST_F(VisiblePass, NoTrailOnceARunnerIsDown) {
    startRun();
    frames(60);
    derecho().vivo = false;
    frames();
    const std::int64_t trails = engine::effects::trailsAsked();
    pelota().carril = 2;
    frames(2);
    EXPECT_EQ(engine::effects::trailsAsked(), trails);
}

}  // namespace
}  // namespace zintaro::testing
