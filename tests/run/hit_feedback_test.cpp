// A fall shakes the camera for a moment, in real time, and leaves it exactly where it stood.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class FallShake : public GameplayTest {};

TEST_F(FallShake, TheCameraShakesAtAFallAndSettlesWhereItWas) {
    engine::settings::setInt("tutorial", 3);
    startRun();
    const engine::GameObject& camera = object("Main Camera");
    const engine::Vec3 still = camera.localPosition();
    frames(10);
    EXPECT_EQ(camera.localPosition(), still) << "no shake before a fall";
    derecho().vivo = false;
    float farthest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        frames();
        farthest = std::max(farthest, glm::length(camera.localPosition() - still));
    }
    EXPECT_GT(farthest, 0.02f);
    EXPECT_LT(farthest, 0.3f) << "a little shake, not a jolt";
    frames(30);  // well past its third of a second, though the run's end has stopped the clock
    EXPECT_EQ(camera.localPosition(), still);
}

}  // namespace
}  // namespace zintaro::testing
