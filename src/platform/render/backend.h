// A presentation backend: the window, its input and drawing. Headless runs use the null one
// (platform/render/null_window.h); the SDL2/OpenGL one is platform/window/window_backend.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Backend {
public:
    virtual ~Backend() = default;
    // Moves window and device events into the input queue (and pauses the world on focus loss);
    // false once the player has closed the window.
    virtual bool pollEvents(World& world) = 0;
    // Draws the world; called at the rendering step of each frame.
    virtual void render(World& world) = 0;
    // Shows the drawn frame.
    virtual void present() = 0;
    // Saves the last drawn frame as a PNG.
    virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
    // Real seconds since the previous call.
    virtual double frameSeconds() = 0;
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title;
    bool fullscreen = false;
    // Frames kept readable after they are shown (a screenshot of the last one): drawn offscreen and
    // copied to the window, which costs a copy of the screen per frame.
    bool keepLastFrame = false;
    // The window's icon: iconSize x iconSize pixels of 8-bit RGBA, rows from the top (none when empty).
    std::vector<std::uint8_t> iconPixels;
    int iconSize = 0;
};

// The SDL2/OpenGL backend; null when no window can be opened, with the reason in `problem` when given,
// else in a log line. No display is a reason: SDL's drivers that show nothing (offscreen, dummy) are
// taken only when SDL_VIDEODRIVER asks for them.
std::unique_ptr<Backend> createWindowBackend(const WindowOptions& options, std::string* problem = nullptr);

}  // namespace engine
