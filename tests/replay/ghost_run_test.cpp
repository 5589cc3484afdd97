// Tests of the ghost: it follows the raced run's taps, hides when the setting says so, and never changes
// the run's checked state.
#include "replay/ghost_run.h"

#include <gtest/gtest.h>

#include "replay/run_sharing.h"
#include "replay/run_store.h"
#include "replay/state_hash.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class GhostRunTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        engine::device::setDataDirectory(dataDir);
    }
    // A stored run of 40 m whose pair closes up on the left at its first tap and falls at frame 400.
    static void storeRaced() {
        RunRecord r;
        r.gameVersion = ZINTARO_VERSION;
        r.startedAt = 1798100000;
        r.inputs.push_back({10, 8, -1, 100.0f, 360.0f});
        r.endFrame = 400;
        r.endStep = 330;
        r.metres = 40;
        r.fell = true;
        ASSERT_TRUE(run_store::save(r));
    }
    static GhostRun* ghost() {
        engine::GameObject* o = engine::scene::find("Fantasma");
        return o ? o->get<GhostRun>() : nullptr;
    }
};

TEST_F(GhostRunTest, FollowsTheRacedRunsTapsAndFallsWhereItEnded) {
    storeRaced();
    loadGameplay();
    frames();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(ghost()->metresRaced, 40);
    tapRight();  // the player closes up on the right; the raced run closed up on the left
    frames(60);
    const engine::Vec3 left = ghost()->fantasmaIzq->position();
    const engine::Vec3 right = ghost()->fantasmaDer->position();
    EXPECT_NEAR(left.x, -1.5f, 0.05f);
    EXPECT_NEAR(right.x, 0.0f, 0.05f);
    EXPECT_NEAR(izquierdo().object().position().x, 0.0f, 0.05f);
    EXPECT_FALSE(ghost()->fallen);
    frames(400);
    EXPECT_TRUE(ghost()->fallen);
    EXPECT_EQ(ghost()->fantasmaIzq->get<engine::Animator>()->state(), "Caida");
}

TEST_F(GhostRunTest, TheStoredSettingHidesItAndTheGameOverScreenFlipsIt) {
    storeRaced();
    engine::settings::setInt(GhostRun::kGhostOffKey, 1);
    loadGameplay();
    frames();
    EXPECT_EQ(ghost(), nullptr) << "an inactive object is not found";
    RunSharing& screen = *world->findComponent<RunSharing>();
    screen.toggleGhost();
    EXPECT_EQ(engine::settings::getInt(GhostRun::kGhostOffKey), 0);
    loadGameplay();
    frames();
    EXPECT_NE(ghost(), nullptr);
    world->findComponent<RunSharing>()->toggleGhost();
    EXPECT_EQ(engine::settings::getInt(GhostRun::kGhostOffKey), 1);
}

TEST_F(GhostRunTest, TheRunsCheckedStateIsTheSameWithAndWithoutAGhost) {
    // Both runs start at the same moment of the clock.
    const engine::time::ClockState start = engine::time::clockState();
    auto hashAfterAWhile = [&] {
        engine::time::setClockState(start);
        loadGameplay();
        frames();
        tapRight();
        frames(300);
        return runStateHash(*world);
    };
    const std::uint64_t alone = hashAfterAWhile();
    storeRaced();
    const std::uint64_t raced = hashAfterAWhile();
    ASSERT_NE(ghost(), nullptr);
    EXPECT_EQ(alone, raced);
}

}  // namespace
}  // namespace zintaro::testing
