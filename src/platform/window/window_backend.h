// The SDL2/OpenGL presentation backend: window, input events, the 3D and UI passes, sound, screenshots.
//
// Feature checklist of the presentation backends:
//   [x] window, resize, fullscreen      (F11; in a browser the page's canvas; the null backend: [ ])
//   [x] pointer, keys and pads as input (mouse and fingers as touches, arrows / A / D / d-pad as taps)
//   [x] keys and pads on the interface  (the focus and its ring, platform/ui/ui_focus.h)
//   [x] focus loss as a pause           (in a browser also a hidden tab)
//   [x] 3D scene, UI, kits' screens, inspector (F1)
//   [x] screenshots                     (PNG: F12 into the data directory, not in a browser; --screenshot)
//   [x] frame time                      (real seconds, vsync unless the settings say otherwise)
//   [x] GPU time                        (timer queries; not in WebGL2)
//   [x] sound                           (SDL audio with our mixer when a device opens, else the null audio backend)
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/ref.h"
#include "platform/render/backend.h"
#include "platform/render/scene_scale.h"
#include "platform/ui/button_presses.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/driver_warm_up.h"
#include "platform/window/gl.h"
#include "platform/window/inspector.h"
#include "platform/window/kit_overlay.h"
#include "platform/window/offscreen_frame.h"
#include "platform/window/scene_renderer.h"
#include "platform/window/sdl_audio.h"
#include "platform/window/ui_renderer.h"

namespace engine {

struct WindowBackendSettings {
    bool vsync = true;
    bool withAudio = true;
    // GPU time per frame through timer queries (benchmarks); costs a query per frame.
    bool measureGpuTime = false;
    // Every frame drawn offscreen and copied to the window, so that saveScreenshot can read the last one
    // after it is shown. Without it frames go straight into the window (no copy per frame) and F12 draws
    // the next frame offscreen for its picture.
    bool keepLastFrame = true;
    // Where the linked shader programs are kept between launches, so that the next launch does not
    // compile them; empty keeps none.
    std::filesystem::path keptPrograms;
    // The 3D scene's share of the screen's pixels, one half to 1, held whatever the frames take; 0 lets it
    // follow the frame rate (platform/render/scene_scale.h). The interface is always drawn at full size.
    float sceneScale = 1.0f;
};

class WindowBackend final : public Backend {
public:
    // Null when no window or GL 3.3 context can be had: with the reason in `problem` when given, else
    // in a "window:" log line.
    static std::unique_ptr<WindowBackend> open(const WindowOptions& options, const WindowBackendSettings& settings,
                                               std::string* problem = nullptr);
    ~WindowBackend() override;

    using Backend::pollEvents;
    bool pollEvents(World& world, double until) override;
    void render(World& world) override;
    void present() override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    double frameSeconds() override;
    double clockSeconds() override;

    int width() const { return width_; }
    int height() const { return height_; }
    // F1's panel of the current world's objects; ZINTARO_INSPECTOR=1 in the environment opens it at start.
    const Inspector& inspector() const { return inspector_; }
    // GPU milliseconds of the frame before the last one; negative when not measured.
    double gpuMilliseconds() const { return gpuMilliseconds_; }
    // Draw calls of the last frame rendered: the 3D view, the UI and what is drawn over it.
    int drawCalls() const { return drawCalls_; }
    // The scene's share of the screen's pixels for the next frame; pinSceneScale holds it (0 lets it adapt).
    float sceneScale() const { return sceneScale_.scale(); }
    void pinSceneScale(float scale);

private:
    WindowBackend() = default;
    bool start(const WindowOptions& options, const WindowBackendSettings& settings);
    void setIcon(int size, const std::vector<std::uint8_t>& pixels);
    bool failToStart(const std::string& why);
    void updateSize();
    void ensureFramebuffer();
    void toggleFullscreen();
    // Fills the screen or not, and says so to device::windowPlacement().
    void setFullscreen(bool fullscreen);
    void saveScreenshotToDataDirectory();
    // Pixels from the top-left of the drawable surface for SDL's window coordinates.
    Vec2 toPixels(int x, int y) const;
    // The taps the presentation table gives a key that went down.
    void tapForKey(input::Key key);
    // The same, but not while the arrows move the focus over the interface's buttons.
    void tapForKeyUnlessFocus(input::Key key);
    // Pixels from the bottom-left, as the UI layout and the kits' screens count them.
    Vec2 fromBottom(Vec2 topLeftPixel) const {
        return Vec2(topLeftPixel.x, static_cast<float>(height_) - topLeftPixel.y);
    }
    Vec2 screenPixels() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }
    // The mouse and the fingers alike, as pointers (the mouse is kMousePointer): a kit's open screen
    // takes them first, then a button under the press, else they are the game's touches.
    void pointerDown(SDL_FingerID pointer, Vec2 topLeftPixel, std::uint32_t ticks);
    void pointerMove(SDL_FingerID pointer, Vec2 topLeftPixel);
    void pointerUp(SDL_FingerID pointer, Vec2 topLeftPixel, std::uint32_t ticks);
    // The game's touch id of a pointer that touches the game (taking one when `create`); -1 for none.
    int gameFinger(SDL_FingerID pointer, bool create);
    void releaseGameFinger(SDL_FingerID pointer);
    void setPausedByWindow(World& world, bool paused);
    // pollEvents' parts, one for each kind of event.
    void windowEvent(World& world, const SDL_WindowEvent& event);
    void pointerEvent(const SDL_Event& event);
    void keyDown(World& world, const SDL_KeyboardEvent& event);
    void keyUp(const SDL_KeyboardEvent& event);
    void controllerEvent(const SDL_Event& event);
    void controllerButton(std::uint8_t button);
    void updateListener(const World& world);
    // The scene scale for the frame about to be drawn, from the time since the last one.
    void updateSceneScale();
    // Draws the 3D scene into `target` (0: the window): at the scene scale, into a smaller frame of its
    // own that is then stretched over the target.
    void drawScene(World& world, GLuint target);

    std::string* problem_ = nullptr;  // while starting: where the reason for not starting goes
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    int width_ = 0, height_ = 0;
    gl::OffscreenFrame frame_;
    SceneScale sceneScale_;
    gl::OffscreenFrame sceneFrame_;  // the scene below full scale
    std::chrono::steady_clock::time_point lastScene_{};
    bool drewFrame_ = false;  // the last frame is in the offscreen framebuffer
    bool keepLastFrame_ = true;
    bool offscreenFrame_ = false;    // the frame being drawn goes offscreen
    bool screenshotWanted_ = false;  // F12 without kept frames: the next frame is saved

    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    ui_layout::Layout layout_;
    // Drawn over the game's UI; takes the pointer and the keys while a kit's screen is open.
    KitOverlay kitOverlay_;
    // Drawn over everything; takes only its own keys and no pointer.
    Inspector inspector_;
    std::unique_ptr<audio::OpeningBackend> audio_;
    // A first launch's warm-up of the GL driver, until its threads end.
    std::unique_ptr<DriverWarmUp> warmUp_;
    // SDL's text input, taken only while the game has a text field open (typed letters are then the
    // field's, not the game's keys).
    struct SdlTextInput final : text_input::Backend {
        void opened(std::string_view placeholder, int maxLength) override;
        void closed() override;
    };
    SdlTextInput textInput_;

    // Pointer state: the button a press began on (the release clicks it), the mouse as touch 0.
    ButtonPresses buttonPresses_;  // the mouse is pointer -1
    bool mouseTouching_ = false;
    Vec2 mousePixel_{-1.0f};
    std::array<SDL_FingerID, 10> fingers_{};
    std::array<bool, 10> fingerUsed_{};
    int nextKeyFinger_ = 0;
    std::vector<SDL_GameController*> controllers_;

    bool hadFocus_ = false;
    bool pausedByWindow_ = false;
    bool fullscreen_ = false;
    Uint64 lastCounter_ = 0;

    bool measureGpu_ = false;
    std::array<GLuint, 2> gpuQueries_{};
    int gpuQueryIndex_ = 0;
    int gpuQueriesIssued_ = 0;
    double gpuMilliseconds_ = -1.0;
    int drawCalls_ = 0;
    int framesRendered_ = 0;
    bool shaderCompilerReleased_ = false;
    // The first frame's drawing takes a few milliseconds when the GL driver takes its shaders from its
    // cache (llvmpipe: 5-20 ms), and many times that when it compiles them (100-200 ms).
    static constexpr std::chrono::milliseconds kFirstDrawingFromCache{50};
    // The launch frame and the home menu's first come before the game controllers are looked for.
    static constexpr int kFramesBeforeControllers = 2;
    int framesPresented_ = 0;
    bool controllersStarted_ = false;
};

}  // namespace engine
