// The standing poses: breathing while waiting, keeping a ball up on alternate feet, a pass from a standing
// start; the feet that are not in play stay on the grass.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render.h"
#include "platform/window/figure_pose.h"

namespace {

namespace figure = engine::figure;
using engine::Vec3;

struct Posed {
    engine::Figure look;
    std::vector<figure::FigurePart> parts;
    void pose(figure::Pose p, float poseTime) { figure::build(look, p, poseTime, poseTime, parts); }
    Vec3 at(figure::Part part, bool left = false) const {
        for (const auto& p : parts)
            if (p.part == part && p.left == left) return Vec3(p.transform * glm::vec4(0, 0, 0, 1));
        ADD_FAILURE() << "no such part";
        return Vec3(0.0f);
    }
    Vec3 boot(bool left) const { return at(figure::Part::Boot, left); }
};

TEST(StandingPoses, AWaitingFigureBreathesWithItsFeetOnTheGrass) {
    Posed f;
    f.pose(figure::Pose::Idle, 0.0f);
    const Vec3 hand = f.at(figure::Part::Hand), head = f.at(figure::Part::Head);
    float handMoved = 0.0f;
    // Within any two seconds something visibly moves; the feet never leave the ground.
    for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
        f.pose(figure::Pose::Idle, t);
        handMoved = std::max(handMoved, glm::distance(f.at(figure::Part::Hand), hand));
        EXPECT_LT(f.boot(false).y, 0.1f) << t;
        EXPECT_LT(f.boot(true).y, 0.1f) << t;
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
        f.pose(figure::Pose::Juggle, b.poseTime);
        const Vec3 raised = f.boot(b.raisedLeft), planted = f.boot(!b.raisedLeft);
        EXPECT_GT(raised.y, 0.2f);
        EXPECT_LT(raised.y, 0.5f) << "a touch at about knee height, not a kick";
        EXPECT_GT(raised.z, 0.15f) << "in front of the body";
        EXPECT_LT(planted.y, 0.1f);
    }
    // Between two touches both feet come down.
    f.pose(figure::Pose::Juggle, 0.6f);
    EXPECT_LT(f.boot(false).y, 0.12f);
    EXPECT_LT(f.boot(true).y, 0.12f);
}

TEST(StandingPoses, APassSwingsTheRightFootBackThenThroughAndSettles) {
    Posed f;
    f.pose(figure::Pose::Kick, 0.12f);
    EXPECT_LT(f.boot(false).z, -0.1f) << "drawn back";
    f.pose(figure::Pose::Kick, 0.27f);
    EXPECT_GT(f.boot(false).z, 0.2f) << "swung through";
    EXPECT_LT(f.boot(true).y, 0.1f) << "standing on the left";
    f.pose(figure::Pose::Kick, 0.6f);
    EXPECT_LT(std::fabs(f.boot(false).z - f.boot(true).z), 0.15f) << "feet together again";
    EXPECT_LT(f.boot(false).y, 0.1f);
}

}  // namespace
