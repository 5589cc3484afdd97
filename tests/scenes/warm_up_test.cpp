// The run's opening seconds without metres show as a warm-up: its panel under the distance from the
// start, its bar filling with the run time up to the first level-up, then gone as the metres count.
#include <gtest/gtest.h>

#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

class WarmUpPanel : public GameplayTest {
protected:
    static float filled() { return object("warmUpFill").localScale().x; }
};

TEST_F(WarmUpPanel, FillsUntilTheFirstLevelUpThenGivesWayToTheMetres) {
    loadGameplay();
    frames();
    EXPECT_TRUE(shown("warmUp")) << "the waiting run shows why it counts nothing";
    EXPECT_FLOAT_EQ(filled(), 0.0f);
    startRun();
    steps(200);  // four seconds of the first eight
    EXPECT_TRUE(shown("warmUp"));
    EXPECT_NEAR(filled(), 0.5f, 0.05f);
    EXPECT_EQ(juego().puntos, 0);
    steps(280);  // past the level-up at eight seconds and a metre of level 3
    EXPECT_FALSE(shown("warmUp")) << "at level " << juego().nivel;
    EXPECT_GT(juego().puntos, 0);
}

TEST_F(WarmUpPanel, GoesWithAFallDuringIt) {
    startRun();
    steps(100);
    ASSERT_TRUE(shown("warmUp"));
    derecho().vivo = false;
    frames(2);
    EXPECT_FALSE(shown("warmUp"));
}

}  // namespace
}  // namespace zintaro::testing
