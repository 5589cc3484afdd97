// Figure poses: where the head, hands and feet end up for the poses the game shows.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "platform/window/figure_pose.h"

namespace {

namespace figure = engine::figure;
using engine::Vec3;

// Multiplying the origin (0, 0, 0, 1) by the part's transform leaves its translation, which is the
// part's centre. The first match wins, so this suits parts that occur once per side. A missing
// part records a failure and gives zero, and the test still runs on.
Vec3 centreOf(const std::vector<figure::FigurePart>& parts, figure::Part part, bool left = false) {
    for (const auto& p : parts)
        if (p.part == part && p.left == left) return Vec3(p.transform * glm::vec4(0, 0, 0, 1));
    ADD_FAILURE() << "no such part";
    return Vec3(0.0f);
}

// One figure and one list of parts, kept across several poses in a test. Changes to look take
// effect at the next call of pose.
struct Posed {
    engine::Figure look;
    std::vector<figure::FigurePart> parts;
    // The same vector is passed on each call, so the counts of hair parts hold only if build
    // replaces what the last pose left there.
    void pose(figure::Pose p, float poseTime, float cycleTime = 0.0f) { figure::build(look, p, poseTime, cycleTime, parts); }
    Vec3 head() const { return centreOf(parts, figure::Part::Head); }
};

TEST(FigurePose, StandingFigureIsAboutTheDocumentedHeightAndScalesWithIt) {
    Posed f;
    f.pose(figure::Pose::Idle, 0.0f);
    EXPECT_NEAR(f.head().y, 1.75f, 0.12f);
    EXPECT_NEAR(centreOf(f.parts, figure::Part::Boot).y, 0.05f, 0.05f);
    // The height works as a factor, not as metres: at 1.2 the head is expected near 1.75 * 1.2 =
    // 2.1, with a slightly wider tolerance.
    f.look.height = 1.2f;
    f.pose(figure::Pose::Idle, 0.0f);
    EXPECT_NEAR(f.head().y, 1.75f * 1.2f, 0.15f);
}

TEST(FigurePose, FallsEndWithTheHeadNearTheGroundOnTheRightSide) {
    Posed f;
    // Two seconds into the pose the fall must be over. The sign of z then tells the two falls
    // apart, since both end with the head below 0.5.
    f.pose(figure::Pose::FallForward, 2.0f);
    EXPECT_LT(f.head().y, 0.5f);
    EXPECT_GT(f.head().z, 1.2f) << "a forward fall lands ahead, along the run";
    f.pose(figure::Pose::FallBackward, 2.0f);
    EXPECT_LT(f.head().y, 0.5f);
    EXPECT_LT(f.head().z, -1.2f);
    f.pose(figure::Pose::FallForward, 0.0f);
    EXPECT_GT(f.head().y, 1.5f) << "a fall starts upright";
}

TEST(FigurePose, RunningLegsAndArmsAlternate) {
    Posed f;
    // A quarter of the stride: one leg is forward, the other back, and each arm swings against its leg.
    f.pose(figure::Pose::Run, 0.0f, 1.0f / (1.6f * 4.0f));
    // The cycle time passed above is 1 / 6.4, about 0.156 s. At the start of a stride the feet
    // could be level and the comparison would show nothing.
    const Vec3 rightFoot = centreOf(f.parts, figure::Part::Boot, false), leftFoot = centreOf(f.parts, figure::Part::Boot, true);
    const Vec3 rightHand = centreOf(f.parts, figure::Part::Hand, false), leftHand = centreOf(f.parts, figure::Part::Hand, true);
    EXPECT_GT(rightFoot.z - leftFoot.z, 0.3f);
    EXPECT_LT(rightHand.z, leftHand.z);
    EXPECT_GT(rightFoot.x, leftFoot.x) << "the right leg is on +x";
}

TEST(FigurePose, LamentPutsBothHandsOnTheHead) {
    Posed f;
    f.pose(figure::Pose::Lament, 1.0f);
    for (bool left : {false, true})
        EXPECT_LT(glm::distance(centreOf(f.parts, figure::Part::Hand, left), f.head()), 0.3f) << (left ? "left" : "right");
}

TEST(FigurePose, CelebrationRaisesTheArms) {
    Posed f;
    f.pose(figure::Pose::Celebrate, 0.3f);
    for (bool left : {false, true}) EXPECT_GT(centreOf(f.parts, figure::Part::Hand, left).y, f.head().y);
}

TEST(FigurePose, HairStylesDifferAndBaldHasNone) {
    Posed f;
    auto hairParts = [&](engine::Figure::Hair hair) {
        f.look.hair = hair;
        f.pose(figure::Pose::Idle, 0.0f);
        int n = 0;
        // The comparison adds 1 for a hair part and 0 for another. Styles are compared by these
        // counts alone, so a style may gain parts as long as the order of the counts stays.
        for (const auto& p : f.parts) n += p.part == figure::Part::Hair;
        return n;
    };
    EXPECT_EQ(hairParts(engine::Figure::Hair::Bald), 0);
    EXPECT_GT(hairParts(engine::Figure::Hair::Curly), hairParts(engine::Figure::Hair::Short));
    EXPECT_GT(hairParts(engine::Figure::Hair::Long), hairParts(engine::Figure::Hair::Short));
}

}  // namespace
