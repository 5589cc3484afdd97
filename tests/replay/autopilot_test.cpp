// Tests of the autopilot: its choice of tap in front of an obstacle, and whole runs to the top pace level.
#include "replay/autopilot.h"

#include <gtest/gtest.h>

#include "replay/run_modes.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

struct DecideCase {
    const char* what;
    int laneLeft, laneRight;
    float obstacleX, obstacleZ;
    int expected;
};

TEST(AutopilotDecide, DodgesTheObstacleInFrontAndStaysPutOtherwise) {
    const DecideCase cases[] = {
        {"spread, obstacle in the left lane: close up on the right", 0, 2, -1.5f, 6.0f, 1},
        {"spread, obstacle in the right lane: close up on the left", 0, 2, 1.5f, 6.0f, -1},
        {"spread, obstacle in the middle: nothing to do", 0, 2, 0.0f, 6.0f, 0},
        {"closed left, obstacle in the free right lane: nothing to do", 0, 1, 1.5f, 6.0f, 0},
        {"closed left, obstacle in the middle: spread", 0, 1, 0.0f, 6.0f, 1},
        {"closed right, obstacle in the middle: spread", 1, 2, 0.0f, 6.0f, -1},
        {"closed right, obstacle far away: no hurry", 1, 2, 0.0f, 40.0f, 0},
    };
    for (const DecideCase& c : cases) {
        Autopilot::Pair pair;
        pair.laneLeft = c.laneLeft;
        pair.laneRight = c.laneRight;
        pair.xLeft = static_cast<float>(c.laneLeft) * 1.5f - 1.5f;
        pair.xRight = static_cast<float>(c.laneRight) * 1.5f - 1.5f;
        Autopilot::Obstacle o;
        o.x = c.obstacleX;
        o.z = c.obstacleZ;
        o.speed = 20.25f;
        o.halfWidth = 0.4f;
        o.halfDepth = 0.3f;
        EXPECT_EQ(Autopilot::decide(pair, {o}), c.expected) << c.what;
    }
}

TEST(AutopilotDecide, CrossesTwoLanesWhenTheObstacleIsInTheFarSideOfTheFormation) {
    // Closed up on the left with an obstacle down the left lane: only closing up on the right clears it,
    // two right taps away; the first comes at once, and the second as soon as taps may follow.
    Autopilot::Pair pair;
    pair.laneLeft = 0;
    pair.laneRight = 1;
    pair.xLeft = -1.5f;
    pair.xRight = 0.0f;
    const Autopilot::Obstacle coming{-1.5f, 7.0f, 20.25f, 0.4f, 0.3f};
    EXPECT_EQ(Autopilot::decide(pair, {coming}), 1);
    pair.laneRight = 2;  // after the first tap: spread, the right runner gliding out
    EXPECT_EQ(Autopilot::decide(pair, {coming}), 1);
}

class AutopilotRunTest : public GameplayTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void TearDown() override {
        runModes().autopilot = false;
        GameplayTest::TearDown();
    }
};

// A seeded run: the top pace level comes after 48 s of run time; the run must then last two minutes.
// (Asked of every seed, one test each so that they run side by side: stricter than nine runs of ten.)
TEST_P(AutopilotRunTest, ReachesTheTopLevelAndHoldsItForTwoMinutes) {
    constexpr int kFramesAtTop = 2 * 60 * 60;
    constexpr int kFramesToTop = 70 * 60;
    runModes().autopilot = true;
    engine::settings::setInt("tutorial", 3);
    engine::random::overrideClockSeed(GetParam());
    loadGameplay();
    Autopilot* pilot = world->findComponent<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    pilot->framesBeforePlayAgain = 0;
    int frame = 0;
    while (frame < kFramesToTop && juego().nivel != 5.0f && juego().unaVez) {
        frames();
        ++frame;
    }
    ASSERT_EQ(juego().nivel, 5.0f) << "fell at " << juego().puntos << " m";
    int atTop = 0;
    while (atTop < kFramesAtTop && juego().unaVez) {
        frames();
        ++atTop;
    }
    EXPECT_EQ(atTop, kFramesAtTop) << "fell at the top level after " << atTop << " frames, " << juego().puntos << " m";
    EXPECT_TRUE(juego().unaVez);
    EXPECT_GT(pilot->taps, 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotRunTest, ::testing::Range<std::uint32_t>(1, 11));

// A beginner's short run under the autopilot: after the fall the card before the tutorial comes, and
// the autopilot goes on from it as it plays again from a game-over screen.
TEST_F(AutopilotRunTest, GoesOnFromTheCardBeforeTheTutorial) {
    runModes().autopilot = true;
    engine::settings::setInt("tutorial", 0);
    loadGameplay();
    Autopilot* pilot = world->findComponent<Autopilot>();
    ASSERT_NE(pilot, nullptr);
    pilot->framesBeforePlayAgain = 30;
    frames(5);
    juego().addMarcador(5);
    derecho().vivo = false;
    frames();
    untilTheEndScreen();
    ASSERT_TRUE(shown("tarjetaTutorial"));
    engine::log::Capture log;
    frames(32);
    EXPECT_TRUE(log.contains("scene: unknown scene \"Tutorial\"")) << "the tutorial is asked for";
}

}  // namespace
}  // namespace zintaro::testing
