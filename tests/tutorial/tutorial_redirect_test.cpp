// A beginner's very short run ends in the tutorial scene, which now exists, after a card that says why.
#include <gtest/gtest.h>

#include "tutorial/tutorial_fixture.h"

namespace zintaro::testing {
namespace {

TEST_F(TutorialTest, AShortFirstRunLandsInTheTutorial) {
    ASSERT_TRUE(world->loadSceneNow("gameplay"));
    frames(2);
    engine::input::queueTap(0, engine::Vec2(100.0f, 360.0f));
    engine::log::Capture capture;
    // A card says why the tutorial comes, and its button goes on to it.
    const auto cardUp = [] {
        const engine::GameObject* card = engine::scene::find("tarjetaTutorial");
        return card && card->activeInHierarchy();
    };
    for (int i = 0; i < 5000 && !cardUp(); ++i) frames();
    ASSERT_TRUE(cardUp());
    EXPECT_EQ(world->sceneName(), "gameplay");
    ASSERT_TRUE(engine::scene::find("botonTarjetaTutorial")->get<engine::Button>()->click());
    for (int i = 0; i < 5 && world->sceneName() != "Tutorial"; ++i) frames();
    ASSERT_EQ(world->sceneName(), "Tutorial");
    EXPECT_FALSE(capture.contains(engine::log::Level::Error, "unknown scene"));
    EXPECT_EQ(engine::settings::getInt("tutorial"), 1);
    EXPECT_EQ(engine::settings::getText("LastScene"), "gameplay");
    EXPECT_LE(engine::settings::getInt("anterior"), 14);
    frames();
    EXPECT_EQ(juego().nivel, 3);
    EXPECT_EQ(engine::time::timeScale(), 1.5f);
}

}  // namespace
}  // namespace zintaro::testing
