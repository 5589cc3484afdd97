// The scene scale's decisions: sequences of drawn frames' times and the scales they lead to.
#include "platform/render/scene_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SceneScale;

constexpr double kMs = 0.001;

// `frames` drawn frames of `ms` milliseconds each.
struct Stretch {
    int frames;
    double ms;
};

struct Case {
    const char* name;
    std::vector<Stretch> frames;
    float scale;  // after all of them
};

float play(SceneScale& s, const std::vector<Stretch>& stretches) {
    float scale = s.scale();
    for (const Stretch& stretch : stretches)
        for (int i = 0; i < stretch.frames; ++i) scale = s.frameDrawn(stretch.ms * kMs);
    return scale;
}

TEST(SceneScale, ChoosesTheScaleTheFramesAskFor) {
    const std::vector<Case> cases = {
        {"frames on time keep the whole screen", {{600, 16.7}}, 1.0f},
        {"fewer frames than a window decide nothing", {{14, 40.0}}, 1.0f},
        {"a slow window steps down as far as its pixels ask", {{15, 33.3}}, 0.625f},
        {"slightly slow: one step", {{15, 21.0}}, 0.875f},
        {"much too slow: one half at most", {{15, 200.0}}, 0.5f},
        {"a stall of a frame or two is not slowness", {{30, 16.7}, {2, 120.0}, {30, 16.7}}, 1.0f},
        {"a scene's load of half a second is left out", {{14, 16.7}, {1, 600.0}, {1, 16.7}}, 1.0f},
        {"the next decision waits for a window at the new scale", {{15, 33.3}, {14, 33.3}}, 0.625f},
        {"still slow at the new scale: further down", {{15, 33.3}, {15, 30.0}}, 0.5f},
        // Held to 60 a second by the display: only the wait steps up again.
        {"keeping up after going down waits before stepping up", {{15, 33.3}, {15 + 100, 16.7}}, 0.625f},
        {"then steps up one step", {{15, 33.3}, {15 + SceneScale::kFirstWait, 16.7}}, 0.75f},
        // Without a cap on the frame rate, frames with room to spare step up without waiting.
        {"room at the larger scale's pixels: up at once", {{15, 33.3}, {15, 5.0}}, 0.75f},
        {"and on up to the whole screen", {{15, 33.3}, {15 * 4, 5.0}}, 1.0f},
        {"no room at the larger scale: stays", {{15, 33.3}, {60, 13.0}}, 0.625f},
    };
    for (const Case& c : cases) {
        SceneScale s;
        EXPECT_FLOAT_EQ(play(s, c.frames), c.scale) << c.name;
    }
}

TEST(SceneScale, AStepUpThatFailsWaitsLongerBeforeTheNext) {
    // At 0.625 the frames keep up; at 0.75 they do not: each try up comes back down, and the wait between
    // tries doubles, so that it spends ever less of its time too slow.
    SceneScale s;
    play(s, {{15, 33.3}});
    ASSERT_FLOAT_EQ(s.scale(), 0.625f);
    std::vector<int> waits;
    for (int tries = 0; tries < 4; ++tries) {
        int waited = 0;
        while (s.frameDrawn(16.7 * kMs) == 0.625f) ++waited;
        waits.push_back(waited + 1);  // with the frame that stepped up
        ASSERT_FLOAT_EQ(s.scale(), 0.75f);
        ASSERT_FLOAT_EQ(play(s, {{15, 22.0}}), 0.625f) << "try " << tries;
    }
    // A window at the new scale, then the wait.
    const int window = static_cast<int>(SceneScale::kWindow) - 1;
    EXPECT_EQ(waits, (std::vector<int>{SceneScale::kFirstWait + window, 2 * SceneScale::kFirstWait + window,
                                       4 * SceneScale::kFirstWait + window, 8 * SceneScale::kFirstWait + window}));
}

TEST(SceneScale, APinnedScaleHoldsWhateverTheFramesTake) {
    SceneScale s;
    s.pin(1.0f);
    EXPECT_FLOAT_EQ(play(s, {{200, 80.0}}), 1.0f);
    s.pin(0.6f);  // the nearest step
    EXPECT_FLOAT_EQ(s.scale(), 0.625f);
    EXPECT_FLOAT_EQ(play(s, {{200, 2.0}}), 0.625f);
    s.pin(0.1f);
    EXPECT_FLOAT_EQ(s.scale(), 0.5f);
    s.adapt();
    EXPECT_FALSE(s.pinned());
    EXPECT_FLOAT_EQ(play(s, {{15, 2.0}}), 0.625f);
}

}  // namespace
