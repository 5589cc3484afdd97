// A headless run takes the script's touches on the interface as a window takes a finger's: a tap on a
// button's place presses it, and a tap beside every button reaches the game.
#include <gtest/gtest.h>

#include <string>

#include "app/program_launch.h"
#include "app/scene_registry.h"
#include "platform/engine.h"
#include "platform/ui/ui_layout.h"
#include "run/controlador_juego.h"

namespace {

// The middle of a button of the home menu at 1280x720, in pixels from the top-left corner, as the layout
// that a window draws puts it.
engine::Vec2 homeButtonMiddle(const std::string& name) {
    engine::World world;
    zintaro::app::registerAllScenes(world);
    engine::input::setScreenSize(1280, 720);
    EXPECT_TRUE(world.loadSceneNow("inicio"));
    for (int i = 0; i < 3; ++i) world.runFrame(1.0 / 60.0);
    engine::ui_layout::Layout layout;
    engine::ui_layout::build(world, engine::Vec2(1280.0f, 720.0f), layout);
    for (const engine::ui_layout::Element& e : layout.elements) {
        if (!e.button || e.object->name() != name) continue;
        const engine::Vec2 middle = e.rect.position + 0.5f * e.rect.size;
        return engine::Vec2(middle.x, 720.0f - middle.y);
    }
    ADD_FAILURE() << "no button " << name << " on the home menu";
    return engine::Vec2(0.0f);
}

class HeadlessButtonTest : public zintaro::testing::ProgramLaunchTest {
protected:
    // The trace of the home menu after the script's one tap.
    std::string traceAfterTap(engine::Vec2 at) {
        const std::string script = "set tutorial 3\nwait 3\ntap " + std::to_string(static_cast<int>(at.x)) + " " +
                                   std::to_string(static_cast<int>(at.y)) + "\nwait 5\n";
        const std::filesystem::path file = write("tap.txt", script);
        const zintaro::testing::ProgramResult r =
            launch("--headless --scene inicio --script " + file.string() + " --trace -", dir / "data");
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

TEST_F(HeadlessButtonTest, ATapOnAButtonsPlacePressesItAndATapBesideReachesTheGame) {
    const std::string pressed = traceAfterTap(homeButtonMiddle("botonCreditos"));
    EXPECT_NE(pressed.find(R"("ev":"scene","name":"creditos")"), std::string::npos) << pressed.substr(0, 2000);

    // Far from every button of the menu: no scene is asked for.
    const std::string beside = traceAfterTap(engine::Vec2(640.0f, 60.0f));
    EXPECT_EQ(beside.find(R"("ev":"scene","name":"creditos")"), std::string::npos);
}

}  // namespace

namespace {

// A touch that began before the game-over screen came, lifted over "Play again", presses nothing; a
// touch that begins once the screen is there plays again. Both at the middle of "Play again" at 1280x720.
class TouchAcrossScreens : public zintaro::testing::ProgramLaunchTest {
protected:
    static std::string playAgainAt() {
        engine::World world;
        zintaro::app::registerAllScenes(world);
        engine::input::setScreenSize(1280, 720);
        EXPECT_TRUE(world.loadSceneNow("gameplay"));
        world.runFrame(1.0 / 60.0);
        world.find("ControladorJuegoo")->get<zintaro::ControladorJuego>()->Retry();
        world.runFrame(1.0 / 60.0);
        engine::ui_layout::Layout layout;
        engine::ui_layout::build(world, engine::Vec2(1280.0f, 720.0f), layout);
        for (const engine::ui_layout::Element& e : layout.elements) {
            if (!e.button || e.object->name() != "play") continue;
            const engine::Vec2 middle = e.rect.position + 0.5f * e.rect.size;
            return std::to_string(static_cast<int>(middle.x)) + " " +
                   std::to_string(static_cast<int>(720.0f - middle.y));
        }
        ADD_FAILURE() << "no \"Play again\" on the game-over screen";
        return "0 0";
    }
    // How many times the run scene was loaded by the script.
    int runLoads(const std::string& touches) {
        const std::string script = "set tutorial 3\nwait-scene gameplay\nwait 5\n" + touches + "wait 5\n";
        const zintaro::testing::ProgramResult r = launch(
            "--headless --scene gameplay --script " + write("touch.txt", script).string() + " --trace -", dir / "data");
        EXPECT_EQ(r.status, 0) << r.err;
        int loads = 0;
        for (std::size_t at = r.out.find(R"("ev":"scene","name":"gameplay")"); at != std::string::npos;
             at = r.out.find(R"("ev":"scene","name":"gameplay")", at + 1))
            ++loads;
        return loads;
    }
};

TEST_F(TouchAcrossScreens, ATouchBegunBeforeTheGameOverScreenDoesNotPlayAgain) {
    const std::string at = playAgainAt();
    const std::string retry = "call ControladorJuegoo ControladorJuego Retry\nwait 30\n";
    EXPECT_EQ(runLoads("touch-down " + at + "\nwait 3\n" + retry + "touch-up\n"), 1)
        << "held through the screen's coming, the touch is not a press of \"Play again\"";
    EXPECT_EQ(runLoads(retry + "tap " + at + "\n"), 2) << "a tap on the screen once it is there plays again";
}

}  // namespace

namespace {

class PressInTheMorePanel : public zintaro::testing::ProgramLaunchTest {};

// "tuto" now waits in the game-over screen's closed "More" panel: a script's press still reaches it.
TEST_F(PressInTheMorePanel, AScriptPressOpensThePanelAndPressesTheButton) {
    const std::string script =
        "set tutorial 3\nwait-scene gameplay\nwait 5\ncall ControladorJuegoo ControladorJuego Retry\nwait 5\n"
        "press tuto\nwait 5\n";
    const zintaro::testing::ProgramResult r = launch(
        "--headless --scene gameplay --script " + write("press.txt", script).string() + " --trace -", dir / "data");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("ev":"scene","name":"Tutorial")"), std::string::npos) << r.out.substr(0, 2000);
}

}  // namespace
