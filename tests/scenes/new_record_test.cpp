// "New record!" on the game-over screen pops in and beats; with less motion asked for it only fades in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/stored_keys.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class NewRecord : public GameplayTest {
protected:
    // A run of `metres` over a stored best of `best`, to its game-over screen.
    void runOf(int metres, int best) {
        engine::settings::setInt(keys::kTutorial, 3);
        engine::settings::setInt(keys::kRecord, best);
        startRun();
        juego().puntos = metres;
        derecho().vivo = false;
        frames(2);
        untilTheEndScreen();
        juego().NoGracias();
        frames(1);
    }
};

TEST_F(NewRecord, ItPopsInAndKeepsBeating) {
    runOf(40, 39);
    ASSERT_TRUE(shown("newRecordText"));
    std::vector<float> scales;
    for (int f = 0; f < 90; ++f) {
        frames();
        scales.push_back(object("newRecordText").localScale().x);
    }
    EXPECT_LT(scales.front(), 0.95f) << "it pops in from small";
    const auto [low, high] = std::minmax_element(scales.begin() + 40, scales.end());
    EXPECT_GT(*high - *low, 0.05f) << "and keeps beating";
    EXPECT_FLOAT_EQ(on<engine::Label>("newRecordText").color.a, 1.0f);
}

TEST_F(NewRecord, WithLessMotionItOnlyFadesIn) {
    engine::settings::setInt(keys::kReducedMotion, 1);
    runOf(40, 12);
    ASSERT_TRUE(shown("newRecordText"));
    float lastOpacity = -1.0f;
    for (int f = 0; f < 60; ++f) {
        frames();
        EXPECT_FLOAT_EQ(object("newRecordText").localScale().x, 1.0f);
        const float opacity = on<engine::Label>("newRecordText").color.a;
        EXPECT_GE(opacity, lastOpacity);
        lastOpacity = opacity;
    }
    EXPECT_FLOAT_EQ(lastOpacity, 1.0f);
}

}  // namespace
}  // namespace zintaro::testing
