// Tests of "What happened?": the last three seconds again, slowly, from the side, while the countdown
// waits, and everything as it was afterwards.
#include <gtest/gtest.h>

#include "replay/what_happened.h"
#include "scenes/gameplay_fixture.h"

namespace zintaro::testing {
namespace {

// Lets a run fall by itself, then asks for the replay and compares the scene before, during and
// after it. While it plays, the time scale is zero and the replay moves camera, runner and
// obstacles on its own; at the end all must stand exactly where they stood. The replay can be
// asked for from the continue offer or from the game-over screen, and has to return to the one it
// came from.
class WhatHappenedTest : public GameplayTest {
protected:
    // A run with one tap and no dodging: it falls within seconds.
    void fall() {
        engine::settings::setInt("tutorial", 3);
        loadGameplay();
        frames();
        tapRight();
        // unaVez turns false when the run ends; the limit of 3000 frames keeps a run that never
        // falls from hanging the test.
        for (int i = 0; i < 3000 && juego().unaVez; ++i) frames();
        ASSERT_FALSE(juego().unaVez);
        frames(2);
    }
    static WhatHappened& replay() { return *engine::World::current().findComponent<WhatHappened>(); }
    static engine::GameObject& camera() { return *engine::scene::find("Main Camera"); }
};

TEST_F(WhatHappenedTest, PlaysTheLastSecondsSlowlyWhileTheCountdownWaitsThenPutsEverythingBack) {
    fall();
    ASSERT_TRUE(replay().botonOferta->object().activeInHierarchy()) << "offered with the continue offer";
    const float bar = juego().timeBar->scale().x;
    const engine::Vec3 cameraAt = camera().position();
    const engine::Vec3 runnerAt = derecho().object().position();
    std::vector<engine::Vec3> obstaclesAt;
    // Kept by index and compared by index later, so the list must keep its order through the
    // replay.
    for (const auto& ref : spawner().EnemigosInactivos) obstaclesAt.push_back(ref->position());

    replay().verQuePaso();
    frames(60);
    EXPECT_TRUE(replay().reproduciendo);
    EXPECT_EQ(engine::time::timeScale(), 0.0f);
    EXPECT_EQ(juego().timeBar->scale().x, bar) << "the countdown waits";
    EXPECT_GT(camera().position().x, 5.0f) << "seen from the side of the pitch";
    EXPECT_FALSE(juego()._Ver_video_Parent->activeSelf());
    EXPECT_NE(engine::scene::find("contorno"), nullptr) << "the shapes that met are outlined";
    bool obstacleMovedBack = false;
    // Obstacles come toward the runner from larger z, so an earlier moment has them farther out;
    // one that moved by more than 1 is enough.
    for (std::size_t i = 0; i < obstaclesAt.size(); ++i)
        if (spawner().EnemigosInactivos[i]->position().z > obstaclesAt[i].z + 1.0f) obstacleMovedBack = true;
    EXPECT_TRUE(obstacleMovedBack) << "the obstacles stand where they were seconds before the fall";

    // Four times slower: three seconds take twelve.
    int more = 0;
    while (replay().reproduciendo && more < 1000) {
        frames();
        ++more;
    }
    EXPECT_GT(60 + more, 100 * 4) << "a run of some seconds is shown for its last three, at a quarter speed";
    // Each kept frame is shown for four, plus one to finish: 180 kept frames would take at most
    // 721.
    EXPECT_LE(60 + more, WhatHappened::kFramesKept * 4 + 1);
    EXPECT_EQ(camera().position(), cameraAt);
    EXPECT_EQ(derecho().object().position(), runnerAt);
    for (std::size_t i = 0; i < obstaclesAt.size(); ++i) EXPECT_EQ(spawner().EnemigosInactivos[i]->position(), obstaclesAt[i]);
    EXPECT_TRUE(juego()._Ver_video_Parent->activeSelf()) << "back to the continue offer";
    EXPECT_EQ(engine::scene::find("contorno"), nullptr);
    EXPECT_EQ(engine::time::timeScale(), 1.0f);
    frames(10);
    EXPECT_LT(juego().timeBar->scale().x, bar) << "the countdown goes on";
}

TEST_F(WhatHappenedTest, IsOfferedOnTheGameOverScreenToo) {
    fall();
    juego().Retry();
    frames();
    EXPECT_TRUE(replay().botonGameOver->object().activeInHierarchy());
    replay().verQuePaso();
    frames();
    EXPECT_FALSE(juego()._Game_over_Parent->activeSelf());
    // With the frame above this outlasts the longest replay, 4 * kFramesKept + 1 frames.
    frames(WhatHappened::kFramesKept * 4 + 2);
    EXPECT_TRUE(juego()._Game_over_Parent->activeSelf());
}

}  // namespace
}  // namespace zintaro::testing
