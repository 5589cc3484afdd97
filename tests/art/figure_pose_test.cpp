// Figure poses: where the head, hands and feet end up for the poses the game shows.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "support/posed_figure.h"

namespace {

namespace art = zintaro::art;
namespace figure = engine::figure;
using engine::Vec3;

using zintaro::testing::centreOf;
using Posed = zintaro::testing::PosedFigure;

// Puts a figure into a pose at a chosen time and checks the layout through the centres of the
// shapes it is built from. Each test sets the look first, calls pose, and then reads the parts,
// calling pose again after a change of look or pose. Heights are along y, the run goes towards +z
// and the figure's right side is on +x. The first tests cover body poses and hair; the later ones
// cover the face, number and kit marks, and which of them appear at each level of detail.
TEST(FigurePose, StandingFigureIsAboutTheDocumentedHeightAndScalesWithIt) {
    Posed f;
    f.pose(art::Pose::Idle, 0.0f);
    EXPECT_NEAR(f.head().y, 1.75f, 0.12f);
    EXPECT_NEAR(centreOf(f.parts, figure::Part::Shoe).y, 0.05f, 0.05f);
    f.look.height = 1.2f;
    f.pose(art::Pose::Idle, 0.0f);
    // The scaled head is expected at 2.1, give or take 0.15, so at least 1.95. The unscaled check
    // above allows at most 1.87, so a height that was ignored could not pass both.
    EXPECT_NEAR(f.head().y, 1.75f * 1.2f, 0.15f);
}

TEST(FigurePose, FallsEndWithTheHeadNearTheGroundAheadOfTheFeet) {
    Posed f;
    f.pose(art::Pose::FallForward, 2.0f);
    EXPECT_LT(f.head().y, 0.5f);
    EXPECT_GT(f.head().z, 1.2f) << "a forward fall lands ahead, along the run";
    // Seen from behind the pair a body lying straight along the run looks as tall as one standing: he
    // lands across his lane.
    EXPECT_GT(std::abs(f.head().x - centreOf(f.parts, figure::Part::Shoe).x), 0.7f) << "diagonally across his lane";
    // Taken out by a defender, a runner goes over sideways and forward: he must not tip back toward
    // the camera that follows the pair from behind.
    f.pose(art::Pose::FallBackward, 2.0f);
    EXPECT_LT(f.head().y, 0.5f);
    EXPECT_GT(f.head().z, 0.3f);
    EXPECT_GT(std::abs(f.head().x), 0.6f) << "he lands on his side, across his lane";
    // Both falls are sampled again at time zero, where the head must still be at standing height,
    // so that a runner does not snap to the ground when the fall begins.
    for (art::Pose fall : {art::Pose::FallForward, art::Pose::FallBackward}) {
        f.pose(fall, 0.0f);
        EXPECT_GT(f.head().y, 1.5f) << "a fall starts upright";
    }
}

TEST(FigurePose, SlideTackleIsLowWithOneLegOutAndTheBodyLeaningBackOnAHand) {
    Posed f;
    f.pose(art::Pose::SlideTackle, 1.0f);
    const Vec3 pelvis = centreOf(f.parts, figure::Part::Bottoms);
    const Vec3 leadingFoot = centreOf(f.parts, figure::Part::Shoe, false);
    const Vec3 plantedHand = centreOf(f.parts, figure::Part::Hand, true);
    EXPECT_LT(pelvis.y, 0.4f) << "down on the grass";
    EXPECT_LT(f.head().y, 1.0f);
    EXPECT_GT(f.head().y - pelvis.y, 0.4f) << "sitting up, not lying on his back";
    EXPECT_LT(f.head().z, pelvis.z) << "the body leans back";
    // Both points are flattened to y = 0, so this measures reach along the grass and a difference
    // in height between hip and foot cannot make up for a short leg.
    EXPECT_GT(glm::distance(Vec3(leadingFoot.x, 0, leadingFoot.z), Vec3(pelvis.x, 0, pelvis.z)), 0.7f);
    EXPECT_GT(leadingFoot.z, pelvis.z + 0.5f) << "the leg goes out in front, at the ball";
    EXPECT_LT(leadingFoot.y, 0.2f);
    EXPECT_LT(plantedHand.y, 0.12f) << "a hand on the ground";
    EXPECT_LT(plantedHand.z, pelvis.z);
}

TEST(FigurePose, NoPoseSinksIntoTheGrass) {
    Posed f;
    // A two-digit number and hoops add their marks to the parts, so the ground check covers those
    // shapes as well as the body.
    f.look.number = 88;
    f.look.pattern = engine::Figure::Pattern::Hoops;
    // The loop casts each integer from 0 to Kick to a pose, so the values must stay consecutive,
    // and a pose added after Kick is covered only if this bound moves with it.
    for (int p = 0; p <= art::Pose::Kick; ++p)  // Kick is the last pose
        for (float t : {0.1f, 0.3f, 2.0f}) {
            // The same value serves as time and as stride, so the running poses are also sampled
            // at different points of the step.
            f.pose(static_cast<art::Pose>(p), t, t);
            for (const auto& part : f.parts) {
                // A shape's centre may touch the ground, never lie well below it.
                const Vec3 c(part.transform * glm::vec4(0, 0, 0, 1));
                EXPECT_GT(c.y, -0.03f) << "pose " << p << " at " << t << "s, part " << static_cast<int>(part.part);
            }
        }
}

TEST(FigurePose, RunningLegsAndArmsAlternate) {
    Posed f;
    // A quarter of the stride: one leg is forward, the other back, and each arm swings against its leg.
    f.pose(art::Pose::Run, 0.0f, 1.0f / (1.6f * 4.0f));
    // The last argument of centreOf picks the side, true for left. The right foot is the one ahead
    // here, so the right hand has to be behind the left one.
    const Vec3 rightFoot = centreOf(f.parts, figure::Part::Shoe, false),
               leftFoot = centreOf(f.parts, figure::Part::Shoe, true);
    const Vec3 rightHand = centreOf(f.parts, figure::Part::Hand, false),
               leftHand = centreOf(f.parts, figure::Part::Hand, true);
    EXPECT_GT(rightFoot.z - leftFoot.z, 0.3f);
    EXPECT_LT(rightHand.z, leftHand.z);
    EXPECT_GT(rightFoot.x, leftFoot.x) << "the right leg is on +x";
}

TEST(FigurePose, LamentPutsBothHandsOnTheHead) {
    Posed f;
    f.pose(art::Pose::Lament, 1.0f);
    for (bool left : {false, true})
        EXPECT_LT(glm::distance(centreOf(f.parts, figure::Part::Hand, left), f.head()), 0.3f)
            << (left ? "left" : "right");
}

TEST(FigurePose, CelebrationRaisesTheArms) {
    Posed f;
    f.pose(art::Pose::Celebrate, 0.3f);
    for (bool left : {false, true}) EXPECT_GT(centreOf(f.parts, figure::Part::Hand, left).y, f.head().y);
}

TEST(FigurePose, HairStylesDifferAndBaldHasNone) {
    Posed f;
    // Each call changes the style and poses the figure again before counting, since the parts from
    // the previous pose still show the old hair. Styles are compared by how many shapes they use,
    // not by where those shapes lie.
    auto hairParts = [&](engine::Figure::Hair hair) {
        f.look.hair = hair;
        f.pose(art::Pose::Idle, 0.0f);
        int n = 0;
        for (const auto& p : f.parts) n += p.part == figure::Part::Hair;
        return n;
    };
    EXPECT_EQ(hairParts(engine::Figure::Hair::Bald), 0);
    EXPECT_GT(hairParts(engine::Figure::Hair::Curly), hairParts(engine::Figure::Hair::Short));
    EXPECT_GT(hairParts(engine::Figure::Hair::Long), hairParts(engine::Figure::Hair::Short));
}

// Centres of the parts of one kind, rounded to a millimetre, for comparing layouts.
std::set<std::tuple<int, int, int>> centresOf(const std::vector<figure::FigurePart>& parts, figure::Part kind) {
    // A set makes the comparison independent of the order in which parts are built; parts whose
    // rounded centres coincide count once.
    std::set<std::tuple<int, int, int>> centres;
    for (const auto& p : parts)
        if (p.part == kind) {
            const Vec3 c(p.transform * glm::vec4(0, 0, 0, 1));
            // Rounding to whole millimetres keeps tiny float differences from making equal layouts
            // look different: 0.0126 becomes 13.
            centres.insert({static_cast<int>(std::lround(c.x * 1000)), static_cast<int>(std::lround(c.y * 1000)),
                            static_cast<int>(std::lround(c.z * 1000))});
        }
    return centres;
}

float meanZ(const std::vector<figure::FigurePart>& parts, figure::Part kind) {
    float sum = 0.0f;
    int n = 0;
    for (const auto& p : parts)
        if (p.part == kind) {
            sum += Vec3(p.transform * glm::vec4(0, 0, 0, 1)).z;
            ++n;
        }
    // A kind with no parts gives 0 instead of a division by zero, so the result alone does not
    // tell an absent kind from one centred on z = 0.
    return n ? sum / static_cast<float>(n) : 0.0f;
}

TEST(FigureMarks, TheFaceLooksWhereTheFigureRunsAndTheNumberIsOnItsBack) {
    Posed f;
    f.look.number = 10;
    for (art::Pose pose : {art::Pose::Idle, art::Pose::Run, art::Pose::RunWithBall}) {
        f.pose(pose, 0.5f, 0.3f);
        // The marks are measured against the head and torso of the same pose, not against fixed
        // depths, so a pose that shifts the body along z does not upset the check.
        const float torso = centreOf(f.parts, figure::Part::Torso).z;
        for (figure::Part front : {figure::Part::Eye, figure::Part::Nose, figure::Part::Mouth})
            EXPECT_GT(meanZ(f.parts, front), f.head().z + 0.05f)
                << "part " << static_cast<int>(front) << " in pose " << static_cast<int>(pose);
        EXPECT_GT(meanZ(f.parts, figure::Part::Crest), torso + 0.1f);
        EXPECT_LT(meanZ(f.parts, figure::Part::Number), torso - 0.1f);
    }
}

TEST(FigureMarks, NumbersReadLeftToRightFromBehindAndEveryDigitHasItsOwnShape) {
    Posed f;
    // Seen from behind, the figure's +x is on the viewer's right: the tens go to -x.
    f.look.number = 17;
    f.pose(art::Pose::Idle, 0.0f);
    int tens = 0, units = 0;
    // The sign of x sorts the strokes into digits, which works because the two digits lie on
    // either side of the figure's middle. For 17 that gives one stroke on the left and two on the
    // right.
    for (const auto& p : f.parts)
        if (p.part == figure::Part::Number) (Vec3(p.transform * glm::vec4(0, 0, 0, 1)).x < 0.0f ? tens : units) += 1;
    EXPECT_EQ(tens, 1) << "a 1 is one full-height stroke";
    EXPECT_EQ(units, 2) << "a 7 is a top and a full-height right stroke";

    std::vector<std::set<std::tuple<int, int, int>>> digits;
    for (int n = 10; n <= 19; ++n) {  // the units 0 to 9 behind the same 1
        f.look.number = n;
        f.pose(art::Pose::Idle, 0.0f);
        digits.push_back(centresOf(f.parts, figure::Part::Number));
    }
    // Each pair is compared once, 45 pairs for ten digits. The leading 1 is common to all the
    // numbers, so a difference between two sets comes from the units.
    for (std::size_t a = 0; a < digits.size(); ++a)
        for (std::size_t b = a + 1; b < digits.size(); ++b)
            EXPECT_NE(digits[a], digits[b]) << "units " << a << " and " << b;
}

TEST(FigureMarks, FarFiguresKeepTheirKitButNotTheirFaceOrNumber) {
    Posed f;
    f.look.number = 4;
    f.look.pattern = engine::Figure::Pattern::Hoops;
    auto count = [&](figure::Part kind) {
        int n = 0;
        for (const auto& p : f.parts) n += p.part == kind;
        return n;
    };
    f.pose(art::Pose::Run, 0.0f, 0.0f, figure::Detail::Full);
    EXPECT_GT(count(figure::Part::Eye), 0);
    EXPECT_GT(count(figure::Part::Number), 0);
    // The hoops counted at full detail are the reference for the far figure below, which must keep
    // exactly as many.
    const int hoops = count(figure::Part::Hoop);
    EXPECT_GT(hoops, 1);
    f.pose(art::Pose::Run, 0.0f, 0.0f, figure::Detail::Far);
    // Counts cannot be negative, so a sum of zero means that each of the three kinds is absent.
    EXPECT_EQ(count(figure::Part::Eye) + count(figure::Part::Number) + count(figure::Part::Crest), 0);
    EXPECT_EQ(count(figure::Part::Hoop), hoops);
    // A number of 0 stands for no number at all, not for a drawn digit 0.
    f.look.number = 0;
    f.look.pattern = engine::Figure::Pattern::Plain;
    f.pose(art::Pose::Run, 0.0f, 0.0f, figure::Detail::Full);
    EXPECT_EQ(count(figure::Part::Number) + count(figure::Part::Hoop), 0) << "no number, plain shirt";
}

TEST(FigureMarks, MarksOfASeeThroughFigureFadeWithIt) {
    Posed f;
    f.look.number = 9;
    f.look.pattern = engine::Figure::Pattern::Hoops;
    f.look.top.a = 0.4f;
    f.pose(art::Pose::Run, 0.0f);
    for (const auto& p : f.parts) {
        // This relies on the order of the enum: kinds declared before Eye are skipped, so a new
        // mark is checked here only if it is declared from Eye onwards.
        if (p.part < figure::Part::Eye) continue;
        EXPECT_FLOAT_EQ(p.color.a, 0.4f) << "part " << static_cast<int>(p.part);
    }
}

TEST(FigureMarks, OnlyTheSideInSightGetsItsMarks) {
    // The run's camera sits behind and above the pair; defenders come at it, turned round.
    const Vec3 camera(0.0f, 5.2f, -5.9f);
    const glm::mat4 atOrigin(1.0f), upThePitch = glm::translate(glm::mat4(1.0f), Vec3(1.5f, 0.0f, 12.0f));
    // The rotation is multiplied on the right of the translation, so the figure turns about its
    // own spot and stays at (1.5, 0, 12) instead of swinging round the origin.
    const glm::mat4 turnedRound = glm::rotate(upThePitch, glm::radians(180.0f), Vec3(0, 1, 0));
    struct Case {
        const char* what;
        float turn;
        art::Pose pose;
        glm::mat4 model;
        Vec3 eye;
        figure::Detail expected;
    };
    // The turn can come from the look or from the model matrix, and both must lead to the same
    // choice. The slide shares the defender's turn, place and camera but expects full detail, so
    // the pose has to matter too.
    const Case cases[] = {
        {"a runner from behind", 0.0f, art::Pose::Run, atOrigin, camera, figure::Detail::Back},
        {"a defender coming at the camera", 180.0f, art::Pose::Run, upThePitch, camera, figure::Detail::Front},
        {"an object turned round instead", 0.0f, art::Pose::Run, turnedRound, camera, figure::Detail::Front},
        {"a figure seen from its side", 0.0f, art::Pose::Idle, atOrigin, Vec3(6.0f, 2.0f, 0.5f), figure::Detail::Full},
        {"a slide, which turns the body", 180.0f, art::Pose::SlideTackle, upThePitch, camera, figure::Detail::Full},
        {"a figure out of reach", 180.0f, art::Pose::Run, glm::translate(glm::mat4(1.0f), Vec3(0, 0, 40.0f)), camera,
         figure::Detail::Far},
    };
    for (const Case& c : cases) {
        engine::Figure look;
        look.turn = c.turn;
        // With 25 as the reach, the defender at z = 12 is about 18.7 from the camera and keeps his
        // marks, while the figure at z = 40 is about 46 away and drops to Far.
        EXPECT_EQ(figure::detailFor(look, art::poseAngles(c.pose, 0.0f, 0.0f).upright, c.model, c.eye, 25.0f),
                  c.expected)
            << c.what;
    }

    Posed f;
    f.look.number = 7;
    // The cases above check which level is chosen; from here on the level is passed by hand, to
    // check which marks it leaves on the figure.
    auto has = [&](figure::Part kind) {
        for (const auto& p : f.parts)
            if (p.part == kind) return true;
        return false;
    };
    f.pose(art::Pose::Run, 0.0f, 0.0f, figure::Detail::Back);
    EXPECT_TRUE(has(figure::Part::Number));
    // The crest goes with the face, not with the number, because it sits on the chest.
    EXPECT_FALSE(has(figure::Part::Eye) || has(figure::Part::Crest));
    f.pose(art::Pose::Run, 0.0f, 0.0f, figure::Detail::Front);
    EXPECT_TRUE(has(figure::Part::Eye) && has(figure::Part::Crest));
    EXPECT_FALSE(has(figure::Part::Number));
}

}  // namespace
