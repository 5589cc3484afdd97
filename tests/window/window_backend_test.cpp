// The window backend on a private X display: a small scene drawn and saved, and SDL events reaching the
// game as touches, taps, key presses, button clicks and pauses.
#include "platform/window/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "picture_checks.h"
#include "platform/device/device.h"
#include "platform/engine.h"
#include "test_display.h"
#include "window_fixture.h"
#include "window_helpers.h"

namespace {

using engine::Vec2;
using engine::Vec3;
namespace fs = std::filesystem;

using window_test::Counter;
using window_test::key;
using window_test::mouse;
using window_test::push;

// Each test starts from one scene: grass, a figure, and a canvas with a white title and a yellow
// button. Tests queue SDL events first and then run a frame, because it is the frame that takes
// them in and turns them into touches, keys and clicks.
class WindowBackendTest : public window_test::WindowFixture<640, 360> {
protected:
    // The base class goes first because buildScene() dereferences the world it leaves behind.
    // Without an open window the scene is not built and counter stays null.
    void SetUp() override {
        WindowFixture::SetUp();
        if (!windowOpen()) return;
        buildScene();
    }

    void buildScene() {
        engine::World& w = *world;
        window_test::grassScene(w, Vec3(1, 1, 4));
        engine::GameObject& runner = w.create("Runner");
        runner.add<engine::Figure>();
        runner.setLocalPosition(Vec3(0, 0, 2));

        engine::GameObject& canvas = w.create("Canvas");
        canvas.add<engine::Canvas>();
        counter = &canvas.add<Counter>();
        window_test::whiteTitle(w, canvas);
        engine::GameObject& button = w.create("Button", &canvas);
        auto& buttonRect = button.add<engine::UIRect>();
        // UI coordinates run upwards, so anchor and pivot {1, 0} pin the button to the
        // bottom-right corner. Mouse events and picture pixels count down from the top-left, which
        // is why the tests look for it near (kWidth, kHeight).
        buttonRect.anchor = {1, 0};
        buttonRect.pivot = {1, 0};
        buttonRect.size = {200, 100};
        button.add<engine::Image>().color = {0.9f, 0.7f, 0.1f, 1};
        // The handler is bound by name, so "Count" has to match what Counter offers. Its clicks
        // field is what the press tests read.
        button.add<engine::Button>().bind(*counter, "Count");
    }

    void frame() { window_test::frame(*world, *backend); }
    // Only the type and the window event code are filled in; the zero initialiser leaves the rest
    // at 0, the window's id included.
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // Not owned: the component belongs to the canvas object in the world.
    Counter* counter = nullptr;
};

TEST_F(WindowBackendTest, ScreenshotShowsThePitchAndTheWhiteTitle) {
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(engine::input::screenWidth(), kWidth);
    EXPECT_EQ(engine::input::screenHeight(), kHeight);
    // The random number keeps test processes running side by side from writing the same file.
    const fs::path file =
        fs::temp_directory_path() / ("zintaro-window-" + std::to_string(std::random_device{}()) + ".png");
    ASSERT_TRUE(backend->saveScreenshot(file));
    engine::png::Picture picture;
    ASSERT_TRUE(engine::png::read(file, picture));
    fs::remove(file);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const window_test::Region lowerHalf{0, kHeight / 2, kWidth, kHeight};
    // At least a third of the lower half must be grass: 640 * 360 / 2 = 115200 pixels, so more
    // than 38400. The rest leaves room for the figure and the button.
    EXPECT_GT(window_test::count(picture, lowerHalf, window_test::isGrass), kWidth * kHeight / 2 / 3) << "the pitch";
    // The title is white text in the top middle; the sky around it is never that white.
    const window_test::Region titleBand{kWidth / 4, 0, kWidth * 3 / 4, kHeight / 6};
    EXPECT_GT(window_test::count(picture, titleBand, window_test::isWhite), 300) << "the title's letters";
    const window_test::Region skyCorner{0, 0, kWidth / 8, kHeight / 8};
    EXPECT_EQ(window_test::count(picture, skyCorner, window_test::isWhite), 0);
    // The button's yellow in the bottom-right corner.
    const std::uint8_t* corner = picture.pixel(kWidth - 20, kHeight - 20);
    // The button's colour {0.9, 0.7, 0.1} comes to about 230, 179 and 26 in bytes. Grass has a red
    // of only 60, so it could not pass for the button here.
    EXPECT_GT(corner[0], 180);
    EXPECT_LT(corner[2], 80);
}

TEST_F(WindowBackendTest, FramesDrawnStraightIntoTheWindowAreSavedByF12FromTheNextFrame) {
    // The first window goes before the second opens. The scene lives in the world and survives the
    // swap, and openTestWindow() points the render hook at the new window, so no frame may run
    // between these two lines.
    backend.reset();
    backend = window_test::openTestWindow(*world, kWidth, kHeight, /*keepLastFrame=*/false);
    ASSERT_TRUE(backend);
    // The data directory is a setting outside the fixture, so the old one is kept and put back at
    // the end of the test.
    const fs::path previous = engine::device::dataDirectory();
    const fs::path directory =
        fs::temp_directory_path() / ("zintaro-window-f12-" + std::to_string(std::random_device{}()));
    fs::create_directories(directory);
    engine::device::setDataDirectory(directory);
    // Lists the directory afresh on every call and takes any .png, so a refused.png written
    // against expectation would raise the count too.
    auto savedPictures = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(directory))
            if (entry.path().extension() == ".png") found.push_back(entry.path());
        return found;
    };

    for (int i = 0; i < 2; ++i) frame();
    const fs::path refused = directory / "refused.png";
    EXPECT_FALSE(backend->saveScreenshot(refused)) << "a frame shown straight in the window is gone";
    EXPECT_FALSE(fs::exists(refused));

    // The key is queued before the frame, so the frame that reads it is also the one saved.
    push(window_test::key(SDL_KEYDOWN, SDLK_F12));
    frame();
    const std::vector<fs::path> pictures = savedPictures();
    // Fatal on a mismatch, because pictures[0] is read next.
    ASSERT_EQ(pictures.size(), 1u) << "F12 saves the next frame";
    engine::png::Picture picture;
    ASSERT_TRUE(engine::png::read(pictures[0], picture));
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    const window_test::Region lowerHalf{0, kHeight / 2, kWidth, kHeight};
    EXPECT_GT(window_test::count(picture, lowerHalf, window_test::isGrass), kWidth * kHeight / 2 / 3) << "the pitch";

    // Only that frame: the ones after it go straight to the window again.
    frame();
    EXPECT_EQ(savedPictures().size(), 1u);
    EXPECT_FALSE(backend->saveScreenshot(refused));

    engine::device::setDataDirectory(previous);
    fs::remove_all(directory);
}

TEST_F(WindowBackendTest, PressOnAButtonClicksItAndNeverTouchesThePitch) {
    frame();  // lays the UI out
    // (600, 330) in a 640 by 360 window: 40 pixels in from the right edge and 30 up from the
    // bottom, well inside the button.
    const int bx = kWidth - 40, by = kHeight - 30;
    push(mouse(SDL_MOUSEBUTTONDOWN, bx, by));
    frame();
    EXPECT_EQ(engine::input::touchCount(), 0);
    EXPECT_EQ(counter->clicks, 0) << "a click completes on release";
    push(mouse(SDL_MOUSEBUTTONUP, bx, by));
    frame();
    EXPECT_EQ(counter->clicks, 1);
    // The release counts as the button's too: a press that began on it gives no touch at either
    // end.
    EXPECT_EQ(engine::input::touchCount(), 0);

    // A press on the button that is released elsewhere clicks nothing.
    push(mouse(SDL_MOUSEBUTTONDOWN, bx, by));
    // Both events reach the same frame and are handled in order, so the click has to be judged by
    // where the release lands, not by the press alone.
    push(mouse(SDL_MOUSEBUTTONUP, 10, 10));
    frame();
    EXPECT_EQ(counter->clicks, 1);

    // Elsewhere the mouse is touch 0, in window pixels from the top-left.
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    frame();
    ASSERT_EQ(engine::input::touchCount(), 1);
    EXPECT_EQ(engine::input::touch(0).fingerId, 0);
    EXPECT_EQ(engine::input::touch(0).phase, engine::input::TouchPhase::Began);
    EXPECT_FLOAT_EQ(engine::input::touch(0).position.x, 100.0f);
    EXPECT_FLOAT_EQ(engine::input::touch(0).position.y, 200.0f);
    push(mouse(SDL_MOUSEBUTTONUP, 100, 200));
    frame();
    // A touch that ends is still listed in the frame of its release, so the game can see the Ended
    // phase.
    ASSERT_EQ(engine::input::touchCount(), 1);
    EXPECT_EQ(engine::input::touch(0).phase, engine::input::TouchPhase::Ended);
}

TEST_F(WindowBackendTest, ArrowsAndLettersTapTheirHalfAndStillArriveAsKeys) {
    // As in a run, whose one button is over the play (its pause): the keys are the game's.
    world->find("Button")->get<engine::Button>()->overPlay = true;
    frame();
    struct Case {
        SDL_Keycode code;
        engine::input::Key key;
        float x;
    };
    // The expected places follow from the key taps openTestWindow() installs: 0.25 * 640 = 160 for
    // the left arrow, 0.75 * 640 = 480 for D, both at half height, 180.
    for (const Case c : {Case{SDLK_LEFT, engine::input::Key::Left, kWidth / 4.0f},
                         Case{SDLK_d, engine::input::Key::D, kWidth * 3 / 4.0f}}) {
        push(key(SDL_KEYDOWN, c.code));
        frame();
        EXPECT_TRUE(engine::input::keyDown(c.key));
        ASSERT_EQ(engine::input::touchCount(), 1);
        EXPECT_FLOAT_EQ(engine::input::touch(0).position.x, c.x);
        EXPECT_FLOAT_EQ(engine::input::touch(0).position.y, kHeight / 2.0f);
        EXPECT_EQ(engine::input::touch(0).phase, engine::input::TouchPhase::Began);
        push(key(SDL_KEYUP, c.code));
        frame();
        EXPECT_TRUE(engine::input::keyUp(c.key));
        // One more frame lets the ended tap drop off the list; otherwise the next case could find
        // two touches where it expects one.
        frame();
    }
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    frame();
    EXPECT_TRUE(engine::input::keyDown(engine::input::Key::Escape));
    EXPECT_EQ(engine::input::touchCount(), 0) << "the back key is no tap";
}

TEST_F(WindowBackendTest, WhileATextFieldIsOpenTypingIsTheFieldsAndNoLetterReachesTheGame) {
    namespace text_input = engine::text_input;
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no text is taken while no field is open";
    text_input::begin("Name", 16);
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The second letter takes two bytes in UTF-8, so the text is three bytes long. The backspace
    // below must remove both bytes of it to leave exactly "D".
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "Dí");
    push(typed);
    push(key(SDL_KEYDOWN, SDLK_d));  // the letter's key comes too: the field's, not the game's
    frame();
    EXPECT_FALSE(engine::input::keyDown(engine::input::Key::D));
    EXPECT_EQ(engine::input::touchCount(), 0) << "no tap of the right half";
    push(key(SDL_KEYUP, SDLK_d));
    push(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    frame();
    EXPECT_EQ(text_input::text(), "D");
    push(key(SDL_KEYDOWN, SDLK_RETURN));
    frame();
    EXPECT_TRUE(text_input::finished());
    EXPECT_FALSE(engine::input::keyDown(engine::input::Key::Enter)) << "Enter was the field's";
    // Finishing with Enter does not hand the keyboard back; end() does, and it also switches SDL's
    // text input off.
    text_input::end();
    EXPECT_FALSE(SDL_IsTextInputActive());
    push(key(SDL_KEYDOWN, SDLK_d));
    frame();
    EXPECT_TRUE(engine::input::keyDown(engine::input::Key::D)) << "the field closed, the letters are the game's again";
}

TEST_F(WindowBackendTest, OnAMenuTheArrowsMoveTheFocusAndTapNothing) {
    // The focus moves only if something runs it each frame, so the test installs it as the world's
    // input hook. The button is not marked overPlay here, which makes this a menu, unlike in the
    // test of the taps.
    world->setInputHook([this] { engine::ui_focus::frame(*world); });
    frame();
    push(key(SDL_KEYDOWN, SDLK_LEFT));
    frame();
    EXPECT_TRUE(engine::input::keyDown(engine::input::Key::Left));
    EXPECT_EQ(engine::input::touchCount(), 0) << "an arrow on a menu is no tap";
    EXPECT_TRUE(engine::ui_focus::ringShown());
    // The scene has a single button, so the first arrow press can only land on that one.
    EXPECT_EQ(engine::ui_focus::focused(), world->find("Button")->get<engine::Button>());
    // A click hides the ring again.
    push(key(SDL_KEYUP, SDLK_LEFT));
    // (10, 10) is far from the button, so the ring goes because the mouse was used, not because a
    // button was clicked.
    push(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    EXPECT_FALSE(engine::ui_focus::ringShown());
}

TEST_F(WindowBackendTest, LosingFocusPausesAndRegainingItResumes) {
    frame();
    // Starts from a known state: gaining focus with no loss before it must leave the world
    // running.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    EXPECT_FALSE(world->paused());
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_TRUE(world->paused());
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    EXPECT_FALSE(world->paused());

    // A pause that the game asked for is not lifted by the window.
    world->setPaused(true);
    // Loss and return arrive within one frame. The backend has to tell its own pause from one
    // already in force, or the return would resume a game that had paused itself.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    EXPECT_TRUE(world->paused());
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Polled directly rather than through a frame, since the return value is what is tested: false
    // tells the loop to stop.
    EXPECT_FALSE(backend->pollEvents(*world));
}

}  // namespace
