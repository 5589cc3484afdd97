// Reduced motion: with the option stored, a fall does not shake the camera and the speed lines are never
// drawn, while the run itself (the lines' rate included) goes exactly as without it.
#include <gtest/gtest.h>

#include "common/stored_keys.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class ReducedMotion : public GameplayTest {};

TEST_F(ReducedMotion, NoShakeAtAFallAndNoSpeedLinesDrawn) {
    for (const int reduced : {0, 1}) {
        SCOPED_TRACE(reduced);
        engine::settings::setInt(keys::kTutorial, 3);
        engine::settings::setInt(keys::kReducedMotion, reduced);
        startRun();
        const engine::ParticleSystem& lines = *juego().particulasVelocidad;
        steps(50 * 30);  // past the level-up at 28 seconds, where the lines start
        EXPECT_GT(lines.emissionRate, 0.0f) << "the run's state is the same either way";
        EXPECT_EQ(lines.color.a > 0.0f, reduced == 0) << "drawn only without the option";

        // The camera goes to the fall's view (at once with the option, gliding without); with the option
        // it then stands still, without it moves on for a while.
        const engine::GameObject& camera = object("Main Camera");
        derecho().vivo = false;
        frames();
        const engine::Vec3 first = camera.localPosition();
        float farthest = 0.0f;
        for (int i = 0; i < 15; ++i) {
            frames();
            farthest = std::max(farthest, glm::length(camera.localPosition() - first));
        }
        if (reduced)
            EXPECT_EQ(farthest, 0.0f) << "no shake, no glide";
        else
            EXPECT_GT(farthest, 0.02f);
    }
}

}  // namespace
}  // namespace zintaro::testing
