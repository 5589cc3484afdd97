// A beginner's very short run ends in the tutorial scene, which now exists.
#include <gtest/gtest.h>

#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

TEST_F(TutorialTest, AShortFirstRunLandsInTheTutorial) {
    ASSERT_TRUE(world->loadSceneNow("gameplay"));
    frames(2);
    engine::input::queueTap(0, engine::Vec2(100.0f, 360.0f));
    // Listening starts before the loop, so a scene change to an unregistered name on the way would
    // be caught.
    engine::log::Capture capture;
    // The run's length is not fixed, so the loop polls the scene name, with a limit.
    for (int i = 0; i < 5000 && world->sceneName() != "Tutorial"; ++i) frames();
    ASSERT_EQ(world->sceneName(), "Tutorial");
    EXPECT_FALSE(capture.contains(engine::log::Level::Error, "unknown scene"));
    EXPECT_EQ(engine::settings::getInt("tutorial"), 1);
    EXPECT_EQ(engine::settings::getText("LastScene"), "gameplay");
    EXPECT_LE(engine::settings::getInt("anterior"), 14);
    // One frame lets the new scene's controller start before its values are read.
    frames();
    EXPECT_EQ(juego().nivel, 3);
    EXPECT_EQ(engine::time::timeScale(), 1.5f);
}

}  // namespace
}  // namespace zintaro::testing
