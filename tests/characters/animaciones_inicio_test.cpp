// The menu idle picker: pick, hold for 40 frames, back to 0, next pick after `time` + 1 frames.
#include "characters/animaciones_inicio.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"

using namespace engine;
using zintaro::animacionesInicio;

namespace {

class IdlePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        random::setSeed(12345);
    }
    // "NumeroRamdom" after each of `frames` frames, with the picker's `time` set as on a template.
    std::vector<int> run(int time, int frames) {
        GameObject& model = world.create("model");
        animator = &model.add<Animator>();
        picker = &model.add<animacionesInicio>();
        picker->time = time;
        std::vector<int> values;
        for (int i = 0; i < frames; ++i) {
            world.runFrame(1.0 / 60.0);
            values.push_back(animator->getInteger("NumeroRamdom"));
        }
        return values;
    }
    World world;
    Animator* animator = nullptr;
    animacionesInicio* picker = nullptr;
};

TEST_F(IdlePickerTest, EachPickHoldsFortyFramesThenZeroUntilTheNextPickTimePlusOneFramesLater) {
    const std::vector<int> values = run(100, 410);
    // Frame k (1-based) is values[k - 1]. The first pick comes before frame 1.
    const auto at = [&](int frame) { return values[static_cast<std::size_t>(frame - 1)]; };
    const int first = values[0];
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 3);
    for (int frame = 1; frame <= 40; ++frame) EXPECT_EQ(at(frame), first) << frame;
    for (int frame = 41; frame <= 100; ++frame) EXPECT_EQ(at(frame), 0) << frame;
    // Later picks on frames 101, 202, 303: never 0, each held for 40 frames.
    for (int pickFrame : {101, 202, 303}) {
        const int pick = at(pickFrame);
        EXPECT_GE(pick, 1) << pickFrame;
        EXPECT_LE(pick, 3) << pickFrame;
        for (int frame = pickFrame; frame <= pickFrame + 40; ++frame) EXPECT_EQ(at(frame), pick) << frame;
        for (int frame = pickFrame + 41; frame <= pickFrame + 100; ++frame) EXPECT_EQ(at(frame), 0) << frame;
    }
    EXPECT_EQ(picker->animator.get(), animator);
}

TEST_F(IdlePickerTest, BelowFortyFramesTheParameterIsNeverSetBackToZero) {
    const std::vector<int> values = run(30, 200);
    for (std::size_t i = 30; i < values.size(); ++i) EXPECT_NE(values[i], 0) << i;
}

TEST_F(IdlePickerTest, LaterPicksCoverOneToThree) {
    const std::vector<int> values = run(0, 300);
    bool seen[4] = {};
    for (std::size_t i = 1; i < values.size(); ++i) seen[values[i]] = true;
    EXPECT_FALSE(seen[0]);
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

}  // namespace
