// The obstacles as the run draws them: the defenders face the runners they come down the pitch at and
// slide in toward them, while the runners face up the pitch.
#include <gtest/gtest.h>

#include "art/art.h"
#include "characters/roster_models.h"
#include "platform/engine.h"
#include "platform/window/figure_pose.h"
#include "scenes/gameplay.h"

namespace {

namespace figure = engine::figure;
using engine::Vec3;

// The mean centre of a kind of part, in world space for the figure's object.
Vec3 centre(const engine::Figure& look, zintaro::art::Pose pose, figure::Part kind, bool left = false) {
    std::vector<figure::FigurePart> parts;
    figure::build(look, zintaro::art::poseAngles(pose, 2.0f, 0.0f), parts);
    Vec3 sum(0.0f);
    int n = 0;
    for (const auto& p : parts)
        if (p.part == kind && p.left == left) {
            sum += Vec3(look.object().localToWorld() * p.transform * glm::vec4(0, 0, 0, 1));
            ++n;
        }
    EXPECT_GT(n, 0);
    return n ? sum / static_cast<float>(n) : sum;
}

TEST(ObstacleLooks, DefendersFaceAndSlideTowardTheRunnersWhoFaceUpThePitch) {
    engine::World world;
    // As the spawner puts them: far up a lane, in the template's rotation, moving toward -z.
    const engine::GameObject& enemy =
        world.instantiate(zintaro::plantillaEnem1(), Vec3(1.5f, 0.0f, 45.0f), engine::identityRotation());
    const engine::Figure& defender = *enemy.get<engine::Figure>();
    EXPECT_LT(centre(defender, zintaro::art::Pose::Run, figure::Part::Eye).z,
              centre(defender, zintaro::art::Pose::Run, figure::Part::Head).z);
    EXPECT_GT(centre(defender, zintaro::art::Pose::Run, figure::Part::Number).z,
              centre(defender, zintaro::art::Pose::Run, figure::Part::Torso).z);
    const float hips = centre(defender, zintaro::art::Pose::SlideTackle, figure::Part::Bottoms).z;
    EXPECT_LT(centre(defender, zintaro::art::Pose::SlideTackle, figure::Part::Shoe).z, hips - 0.5f)
        << "the slide goes at the runners";

    engine::Figure& runner = world.create("runner").add<engine::Figure>();
    zintaro::dressAs(0, runner);
    EXPECT_GT(centre(runner, zintaro::art::Pose::Run, figure::Part::Eye).z,
              centre(runner, zintaro::art::Pose::Run, figure::Part::Head).z);
}

}  // namespace
