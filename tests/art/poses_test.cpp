// The game's pose table: the flags the drivers set win over the state, the state over the stride.
#include <gtest/gtest.h>

#include <memory>

#include "art/art.h"
#include "platform/engine.h"

namespace {

using zintaro::art::Pose;

// One animator serves every row, and parameters and speed keep their last value, so the loop
// rewrites all five inputs before each lookup. A row that left one out would be judged with the
// setting of the row before it.
TEST(GamePoses, PoseComesFromTheParametersTheGameSetsThenTheState) {
    const std::vector<engine::presentation::PoseRule> table = zintaro::art::poses();
    engine::World world;
    engine::GameObject& o = world.create("runner");
    engine::Animator& animator = o.add<engine::Animator>();
    // The controller declares every state and parameter the rows use, with the parameters starting
    // at 0.
    animator.setController(std::make_shared<const engine::AnimatorController>(
        engine::AnimatorController{"c",
                                   {"Correr", "CaidaEspaldas", "Tirarse"},
                                   {{"Caida", engine::AnimatorParameter::Kind::Bool, 0},
                                    {"CorrerConBalon", engine::AnimatorParameter::Kind::Bool, 0},
                                    {"Pase", engine::AnimatorParameter::Kind::Float, 0}}}));
    struct Case {
        const char* state;
        bool caida, conBalon;
        float pase, speed;
        Pose expected;
    };
    // Rows two to four add one input at a time in the same state, so each shows a higher rule
    // winning: CorrerConBalon gives RunWithBall, Pase at 1 overrides it with Pass, and Caida
    // overrides both with FallForward. The last row differs from the first only in speed, where 0
    // turns Run into Idle.
    const Case cases[] = {
        {"Correr", false, false, 0.0f, 1.0f, Pose::Run},
        {"Correr", false, true, 0.0f, 1.0f, Pose::RunWithBall},
        {"Correr", false, true, 1.0f, 1.0f, Pose::Pass},
        {"Correr", true, true, 1.0f, 1.0f, Pose::FallForward},
        {"CaidaEspaldas", false, false, 0.0f, 1.0f, Pose::FallBackward},
        {"Tirarse", false, false, 0.0f, 1.0f, Pose::SlideTackle},
        {"Correr", false, false, 0.0f, 0.0f, Pose::Idle},
    };
    for (const Case& c : cases) {
        animator.play(c.state);
        animator.setBool("Caida", c.caida);
        animator.setBool("CorrerConBalon", c.conBalon);
        animator.setFloat("Pase", c.pase);
        animator.speed = c.speed;
        EXPECT_EQ(engine::presentation::choosePose(table, &animator), c.expected)
            << c.state << " caida " << c.caida << " pase " << c.pase;
    }
    // With no animator to read, the choice must still be a valid pose.
    EXPECT_EQ(engine::presentation::choosePose(table, nullptr), Pose::Idle);
}

}  // namespace
