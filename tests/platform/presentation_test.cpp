// The presentation table's rules: the first row that holds wins, by state, flag, amount or a stopped
// animator; achievement titles by name, by slot, else by place.
#include "platform/render/presentation.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/animation.h"
#include "platform/core/world.h"

namespace {

using engine::presentation::Pose;
using engine::presentation::PoseRule;
using Signal = PoseRule::Signal;
using engine::presentation::kMoving;
using engine::presentation::kStill;
// A game's own poses, past the engine's two.
constexpr Pose kFallForward = 2, kFallBackward = 3, kPass = 4;

// One animator serves every case, so each round sets state, flag, amount and speed again; leaving
// one out would let the case before decide the result.
TEST(Presentation, PoseRulesAreTriedInOrderAndTheFirstThatHoldsWins) {
    engine::World world;
    engine::Animator& animator = world.create("figure").add<engine::Animator>();
    animator.setController(std::make_shared<const engine::AnimatorController>(engine::AnimatorController{
        "c",
        {"walk", "down", "rest"},
        {{"hurt", engine::AnimatorParameter::Kind::Bool, 0}, {"kick", engine::AnimatorParameter::Kind::Float, 0}}}));
    // Row order decides the mixed cases. With "kick" at 0.5 in "walk", speed 0 gives kStill
    // because the stopped row stands above the kick row, while speed 1 falls through to kPass. A
    // raised "hurt" beats a "kick" of 1 for the same reason.
    const std::vector<PoseRule> rules{{"hurt", Signal::Flag, kFallForward},
                                      {"down", Signal::Flag, kFallBackward},
                                      {"rest", Signal::Stopped, kStill},
                                      {"kick", Signal::Amount, kPass}};
    struct Case {
        const char* state;
        bool hurt;
        float kick, speed;
        Pose expected;
    };
    // "down" is a state and no declared parameter, so its row must hold by state name. An amount
    // counts only above nought: -1 leaves the figure moving.
    for (const Case c : {Case{"walk", false, 0.0f, 1.0f, kMoving}, Case{"walk", true, 1.0f, 1.0f, kFallForward},
                         Case{"down", false, 1.0f, 1.0f, kFallBackward}, Case{"walk", false, 0.5f, 1.0f, kPass},
                         Case{"walk", false, 0.5f, 0.0f, kStill}, Case{"rest", false, 0.5f, 1.0f, kStill},
                         Case{"walk", false, -1.0f, 1.0f, kMoving}}) {
        animator.play(c.state);
        animator.setBool("hurt", c.hurt);
        animator.setFloat("kick", c.kick);
        animator.speed = c.speed;
        EXPECT_EQ(engine::presentation::choosePose(rules, &animator), c.expected) << c.state << " " << c.kick;
    }
    // Without a table a figure runs, and stands when its animator is stopped or absent.
    animator.speed = 1.0f;
    EXPECT_EQ(engine::presentation::choosePose({}, &animator), kMoving);
    animator.speed = 0.0f;
    EXPECT_EQ(engine::presentation::choosePose({}, &animator), kStill);
    // Without an animator no row can be tested, so even a full table gives kStill.
    EXPECT_EQ(engine::presentation::choosePose(rules, nullptr), kStill);
}

TEST(Presentation, AchievementTitlesByNameThenSlotThenPlace) {
    engine::presentation::AchievementTitles titles;
    titles.byName = {{"welcome", "Welcome"}};
    titles.bySlot = {"First", "Second"};
    const std::vector<std::string> slots{"id-a", "id-b", "id-c"};
    EXPECT_EQ(titles.titleFor("welcome", slots, 0), "Welcome");
    // "id-b" sits at index 1 of the slots and takes the second title; the place, 7, is not used.
    EXPECT_EQ(titles.titleFor("id-b", slots, 7), "Second");
    // "id-c" is slot 2 but only two titles exist, so the place counts from one: 4 gives
    // "Achievement 5".
    EXPECT_EQ(titles.titleFor("id-c", slots, 4), "Achievement 5") << "a slot without a title";
    EXPECT_EQ(titles.titleFor("stranger", slots, 0), "Achievement 1");
}

}  // namespace
