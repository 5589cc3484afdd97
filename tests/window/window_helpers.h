// What the windowed tests share: a lit grass plane under a camera, a white title, SDL events to push,
// one frame of a window, a screenshot read back, and a component that counts its button's clicks.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/engine.h"
#include "platform/storage/png.h"
#include "platform/window/window_backend.h"

namespace window_test {

// A camera looking down at a plane textured "grass" (the test look that openTestWindow installs).
inline engine::GameObject& grassScene(engine::World& w, engine::Vec3 pitchScale) {
    engine::GameObject& camera = w.create("Camera");
    camera.add<engine::Camera>();
    camera.setLocalPosition(engine::Vec3(0, 3, -6));
    camera.setLocalRotation(engine::eulerDegrees(20, 0, 0));
    engine::GameObject& sun = w.create("Sun");
    sun.add<engine::Light>();
    sun.setLocalRotation(engine::eulerDegrees(50, 30, 0));
    engine::GameObject& pitch = w.create("Pitch");
    auto& mesh = pitch.add<engine::MeshRenderer>();
    mesh.mesh = engine::Mesh::Plane;
    mesh.material.texture = "grass";
    pitch.setLocalScale(pitchScale);
    return pitch;
}

// A large bold white "ZINTARO" at the top of the canvas, whose letters' edges the tests read back.
inline engine::GameObject& whiteTitle(engine::World& w, engine::GameObject& canvas) {
    engine::GameObject& title = w.create("Title", &canvas);
    auto& rect = title.add<engine::UIRect>();
    rect.anchor = {0.5f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.size = {900, 140};
    auto& label = title.add<engine::Label>();
    label.text = "ZINTARO";
    label.fontSize = 120;
    label.bold = true;
    return title;
}

// Counts the clicks of the button bound to its "Count".
class Counter : public engine::ComponentOf<Counter> {
public:
    static constexpr const char* kTypeName = "Counter";
    int clicks = 0;
    void listOperations(engine::Operations& ops) override {
        ops.add("Count", [this] { ++clicks; });
    }
};

inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// A left-button event of the mouse (not of a touch screen) at window pixels from the top-left.
inline SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event key(Uint32 type, SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    return e;
}

// Events in, one frame of the world, the frame shown.
inline void frame(engine::World& world, engine::WindowBackend& backend) {
    ASSERT_TRUE(backend.pollEvents(world));
    world.runFrame(1.0 / 60.0);
    backend.present();
}

// The last drawn frame as the backend saves it.
inline engine::png::Picture screenshot(engine::WindowBackend& backend) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("zintaro-window-test-" + std::to_string(std::random_device{}()) + ".png");
    engine::png::Picture picture;
    EXPECT_TRUE(backend.saveScreenshot(file));
    EXPECT_TRUE(engine::png::read(file, picture));
    fs::remove(file);
    return picture;
}

}  // namespace window_test
