// A presentation backend: the window, its input and drawing. Headless runs use the null one
// (platform/render/null_window.h); the SDL2/OpenGL one is platform/window/window_backend.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class Backend {
public:
    virtual ~Backend() = default;
    // Moves the window and device events that came at or before `until` (seconds on clockSeconds())
    // into the input queue, leaving later ones for the next call (and pauses the world on focus loss);
    // false once the player has closed the window. A drawn frame that runs several world frames hands
    // each of them the events of its own slice of real time.
    virtual bool pollEvents(World& world, double until) = 0;
    bool pollEvents(World& world) { return pollEvents(world, kEveryEvent); }
    static constexpr double kEveryEvent = std::numeric_limits<double>::infinity();
    // Real seconds on the clock the backend's events are stamped with.
    virtual double clockSeconds() = 0;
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
    // The 3D scene's share of the screen's pixels, one half to 1, held; 0 follows the frame rate (the
    // interface is always drawn at full size).
    float sceneScale = 0.0f;
    // The window's icon: iconSize x iconSize pixels of 8-bit RGBA, rows from the top (none when empty),
    // or, when there are none, what paintIcon paints on a thread of its own beside SDL's start.
    std::vector<std::uint8_t> iconPixels;
    std::function<std::vector<std::uint8_t>()> paintIcon;
    int iconSize = 0;
};

// The SDL2/OpenGL backend; null when no window can be opened, with the reason in `problem` when given,
// else in a log line. No display is a reason: SDL's drivers that show nothing (offscreen, dummy) are
// taken only when SDL_VIDEODRIVER asks for them.
std::unique_ptr<Backend> createWindowBackend(const WindowOptions& options, std::string* problem = nullptr);

}  // namespace engine
