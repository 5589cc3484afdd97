// The run's waiting state moves: the runners jog on the spot and the hints pulse while the world
// stands still for the first tap, and both stop once the run is under way.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class WaitingState : public GameplayTest {};

TEST_F(WaitingState, RunnersJogAndHintsPulseUntilTheFirstTap) {
    loadGameplay();
    frames();
    ASSERT_TRUE(juego().pause);
    ASSERT_EQ(engine::time::timeScale(), 0.0f);
    const engine::Animator& runner = *derecho().object().getInChildren<engine::Animator>();
    const float before = runner.stateTime();
    const std::int64_t steps = engine::time::fixedStepCount();
    float smallest = 10.0f, largest = 0.0f;
    for (int i = 0; i < 120; ++i) {  // two seconds: nothing on screen stands still that long
        frames();
        const float s = on<engine::Image>("tapDerecha").object().localScale().x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    EXPECT_GT(runner.stateTime(), before + 0.5f) << "the runners jog on the spot";
    EXPECT_GT(largest - smallest, 0.05f) << "the hints pulse";
    EXPECT_EQ(engine::time::fixedStepCount(), steps) << "while the world itself waits";

    // Under way, the run's own clock drives the runners again; the hints are gone.
    tapLeft();
    frames();
    EXPECT_FALSE(shown("tapDerecha"));
    const float running = runner.stateTime();
    engine::time::setTimeScale(0.0f);  // as the run's end holds it
    frames(30);
    EXPECT_EQ(runner.stateTime(), running);
}

}  // namespace
}  // namespace zintaro::testing
