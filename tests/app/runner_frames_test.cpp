// The runner driven one frame a call, as the browser's animation frames drive it: the game's quit ends
// the program, or, where a program cannot end, loads the scene named for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/runner.h"
#include "platform/engine.h"

using namespace zintaro::app;
namespace fs = std::filesystem;

namespace {

// Steps a Runner inside the test's own process through a click on the home scene's exit button.
// The quit scene, set before begin, decides what follows: with an empty name the next frame call
// returns false, and with a scene's name it returns true and that scene is loaded.
struct QuitCase {
    const char* name;
    const char* quitScene;
    bool goesOn;
};

TEST(RunnerFrames, TheGamesQuitEndsTheProgramOrLoadsTheQuitScene) {
    const QuitCase cases[] = {{"desktop", "", false}, {"browser", "inicio", true}};
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::log::setEchoToStandardError(false);
        // The process id and case name keep simultaneous runs and the two cases apart.
        const fs::path dataDir = fs::temp_directory_path() / ("zintaro-runner-" + std::to_string(::getpid()) + c.name);
        fs::remove_all(dataDir);
        Options options;
        options.headless = true;
        options.scene = "inicio";
        options.seed = 1;
        options.dataDir = dataDir.string();
        {
            // The inner block destroys the runner before its data folder is removed.
            Runner runner(options);
            runner.setQuitScene(c.quitScene);
            ASSERT_TRUE(runner.begin());
            ASSERT_TRUE(runner.frame());
            // Counted after the first frame, so the opening load is already included and the quit
            // must add exactly one.
            const std::int64_t loads = runner.world()->scenesLoaded();
            engine::GameObject* exit = runner.world()->find("botonSalir");
            ASSERT_NE(exit, nullptr);
            exit->get<engine::Button>()->click();
            EXPECT_EQ(runner.frame(), c.goesOn);
            if (c.goesOn) {
                EXPECT_TRUE(runner.frame());
                EXPECT_EQ(runner.world()->scenesLoaded(), loads + 1);
                EXPECT_EQ(runner.world()->sceneName(), "inicio");
                EXPECT_FALSE(runner.world()->quitRequested());
            }
        }
        fs::remove_all(dataDir);
    }
}

}  // namespace
