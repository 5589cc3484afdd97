// The standing poses: breathing while waiting, keeping a ball up on alternate feet, a pass from a standing
// start; the feet that are not in play stay on the grass.
#include <gtest/gtest.h>

#include <cmath>

#include "support/posed_figure.h"

namespace {

namespace art = zintaro::art;
namespace figure = engine::figure;
using engine::Vec3;

using Posed = zintaro::testing::PosedFigure;

TEST(StandingPoses, AWaitingFigureBreathesWithItsFeetOnTheGrass) {
    Posed f;
    f.pose(art::Pose::Idle, 0.0f);
    const Vec3 hand = f.at(figure::Part::Hand), head = f.at(figure::Part::Head);
    float handMoved = 0.0f;
    // Within any two seconds something visibly moves; the feet never leave the ground.
    for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
        f.pose(art::Pose::Idle, t);
        handMoved = std::max(handMoved, glm::distance(f.at(figure::Part::Hand), hand));
        EXPECT_LT(f.shoe(false).y, 0.1f) << t;
        EXPECT_LT(f.shoe(true).y, 0.1f) << t;
        EXPECT_NEAR(f.at(figure::Part::Head).y, head.y, 0.06f) << "standing, not bobbing";
    }
    EXPECT_GT(handMoved, 0.02f);
}

TEST(StandingPoses, JugglingTouchesTheBallWithTheFeetInTurn) {
    Posed f;
    const struct {
        float poseTime;
        bool raisedLeft;  // which foot meets the ball at the middle of this beat
    } beats[] = {{0.3f, false}, {0.9f, true}, {1.5f, false}, {2.1f, true}};
    for (const auto& b : beats) {
        SCOPED_TRACE(b.poseTime);
        f.pose(art::Pose::Juggle, b.poseTime);
        const Vec3 raised = f.shoe(b.raisedLeft), planted = f.shoe(!b.raisedLeft);
        EXPECT_GT(raised.y, 0.2f);
        EXPECT_LT(raised.y, 0.5f) << "a touch at about knee height, not a kick";
        EXPECT_GT(raised.z, 0.15f) << "in front of the body";
        EXPECT_LT(planted.y, 0.1f);
    }
    // Between two touches both feet come down.
    f.pose(art::Pose::Juggle, 0.6f);
    EXPECT_LT(f.shoe(false).y, 0.12f);
    EXPECT_LT(f.shoe(true).y, 0.12f);
}

TEST(StandingPoses, APassSwingsTheRightFootBackThenThroughAndSettles) {
    Posed f;
    f.pose(art::Pose::Kick, 0.12f);
    EXPECT_LT(f.shoe(false).z, -0.1f) << "drawn back";
    f.pose(art::Pose::Kick, 0.27f);
    EXPECT_GT(f.shoe(false).z, 0.2f) << "swung through";
    EXPECT_LT(f.shoe(true).y, 0.1f) << "standing on the left";
    f.pose(art::Pose::Kick, 0.6f);
    EXPECT_LT(std::fabs(f.shoe(false).z - f.shoe(true).z), 0.15f) << "feet together again";
    EXPECT_LT(f.shoe(false).y, 0.1f);
}

}  // namespace
