// The window backend's life: opening SDL2 and GL 3.3 core, the offscreen frame, drawing, showing, saving.
#include "platform/window/window_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <string>

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/start_times.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/storage/png.h"
#include "platform/ui/ui_focus.h"
#ifndef __EMSCRIPTEN__
#include "platform/window/driver_preload.h"
#endif
#include "platform/window/program_cache.h"
#include "platform/window/screen_density.h"
#include "platform/window/sdl_audio.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_page.h"
#endif

namespace engine {

std::unique_ptr<Backend> createWindowBackend(const WindowOptions& options, std::string* problem) {
    WindowBackendSettings settings;
    settings.keepLastFrame = options.keepLastFrame;
    settings.sceneScale = options.sceneScale;
    settings.keptPrograms = device::defaultCacheDirectory() / "programs";
    return WindowBackend::open(options, settings, problem);
}

std::unique_ptr<WindowBackend> WindowBackend::open(const WindowOptions& options, const WindowBackendSettings& settings,
                                                   std::string* problem) {
    std::unique_ptr<WindowBackend> backend(new WindowBackend());
    backend->problem_ = problem;
    if (!backend->start(options, settings)) return nullptr;
    backend->problem_ = nullptr;
    return backend;
}

bool WindowBackend::failToStart(const std::string& why) {
    if (problem_) {
        *problem_ = why;
    } else {
        log::error("window: " + why);
    }
    return false;
}

namespace {
// SDL falls back on video drivers that show nothing (offscreen, dummy, evdev) when no display answers; a
// game in a window nobody sees runs on for no one: unless SDL_VIDEODRIVER names drivers itself, only
// those that show something are tried. Wayland is left out where it cannot be reached (no socket
// named, no runtime folder to find one in), which spares the line its library prints on the way.
void tryOnlyDriversThatShow() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) return;
    const bool waylandReachable = SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("XDG_RUNTIME_DIR");
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") continue;
        if (driver == "wayland" && !waylandReachable) continue;
        drivers += (drivers.empty() ? "" : ",") + driver;
    }
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}
}  // namespace

void WindowBackend::setIcon(int side, const std::vector<std::uint8_t>& pixels) {
    const auto size = static_cast<std::size_t>(std::max(side, 0));
    if (size == 0 || pixels.size() != size * size * 4) return;
    // SDL copies the pixels; the surface only lends them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), side, side, 32,
                                                           side * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        log::warning(std::string("window: no icon (") + SDL_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

bool WindowBackend::start(const WindowOptions& options, const WindowBackendSettings& settings) {
    // Touches and the mouse stay apart: SDL would otherwise mirror each into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifndef __EMSCRIPTEN__
    tryOnlyDriversThatShow();
    // The GL driver loads beside SDL's video start, for the window to find it loaded, and the icon is
    // painted beside both.
    std::unique_ptr<DriverPreload> preload = DriverPreload::start();
    std::future<std::vector<std::uint8_t>> paintedIcon;
    if (options.iconPixels.empty() && options.paintIcon)
        paintedIcon = std::async(std::launch::async, options.paintIcon);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return failToStart(std::string("no display to open a window on (") + SDL_GetError() + ")");
    start_times::mark("video");
    // Game controllers are looked for once the first frames are shown (present), off the start's path;
    // SDL then reports those already plugged in as added. The audio device opens beside the window,
    // its context and the first frames.
    if (settings.withAudio) audio_ = openSdlAudio();

#ifdef __EMSCRIPTEN__
    // WebGL2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // always drawn offscreen, with its own depth
#else
    // Frames are drawn straight into the window, or offscreen with a depth of their own when kept.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
#endif
    gl::keepProgramsIn(settings.keptPrograms);
#ifndef __EMSCRIPTEN__
    // A first launch, with no kept programs (and likely the driver's shader cache as empty): the driver
    // compiles what the first frames draw on threads of its own, from before the window opens.
    // (Without a GL context yet, the driver cannot be asked whether it keeps programs at all.)
    if (!settings.keptPrograms.empty() && !gl::anyKeptPrograms() && DriverWarmUp::driverKeepsShaders()) {
        warmUp_ = DriverWarmUp::start();
        if (warmUp_) start_times::mark("driver warm-up started");
    }
#endif
    fullscreen_ = options.fullscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) return failToStart(std::string("cannot open a window (") + SDL_GetError() + ")");
    device::setFullscreen(fullscreen_);
    device::setWindowSize(options.width, options.height);
#ifndef __EMSCRIPTEN__
    setIcon(options.iconSize, paintedIcon.valid() ? paintedIcon.get() : options.iconPixels);
#endif
    start_times::mark("window");
    // The labels' fonts are looked up and read beside the GL context's making. Beside the window's
    // opening they held it back more than they gained: its loading of the GL driver and a font lookup
    // then map files and fault in pages of one address space at once.
#ifdef __EMSCRIPTEN__
    std::future<FontFiles> fonts = std::async(std::launch::deferred, readFontFiles);
#else
    std::future<FontFiles> fonts = std::async(std::launch::async, readFontFiles);
#endif
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return failToStart(std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")");
    SDL_GL_MakeCurrent(window_, context_);
    start_times::mark("gl-context");
#ifndef __EMSCRIPTEN__
    preload.reset();
#endif
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        log::info("window: no vertical sync on this display");
    log::info(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>();
    if (!scene_->create() || !ui_->create(fonts.get())) return failToStart("the renderer cannot start");
    start_times::mark("renderer");
#ifdef __EMSCRIPTEN__
    // WebGL2 has no timer queries.
    measureGpu_ = false;
#else
    measureGpu_ = settings.measureGpuTime;
    if (measureGpu_) glGenQueries(2, gpuQueries_.data());
#endif
#ifdef __EMSCRIPTEN__
    // A page's canvas keeps no drawing once shown; the frame is drawn offscreen and copied to it.
    keepLastFrame_ = true;
#else
    keepLastFrame_ = settings.keepLastFrame;
#endif
    pinSceneScale(settings.sceneScale);
#ifndef __EMSCRIPTEN__
    // SDL takes text from the start; the game wants it only while one of its fields is open. The
    // browser's page feeds its fields itself.
    SDL_StopTextInput();
    text_input::installBackend(&textInput_);
#endif
    updateSize();
    if (keepLastFrame_) ensureFramebuffer();
    lastCounter_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    // A page starts with the focus of its tab without any focus event, so its first blur is a real loss.
    hadFocus_ = true;
#endif
#ifdef __EMSCRIPTEN__
    device::setVibrator([](int milliseconds) { web::vibrate(milliseconds); });
#else
    // A desktop buzzes only through a gamepad that has rumble; one without simply refuses.
    device::setVibrator([this](int milliseconds) {
        for (SDL_GameController* c : controllers_)
            SDL_GameControllerRumble(c, 0x5000, 0xb000, static_cast<Uint32>(milliseconds));
    });
#endif
    // Lets a screenshot from the command line show the inspector, which no script key can open.
    if (const char* inspect = std::getenv("ZINTARO_INSPECTOR"); inspect && std::string(inspect) == "1")
        inspector_.setOpen(true);
    return true;
}

void WindowBackend::SdlTextInput::opened(std::string_view, int) { SDL_StartTextInput(); }
void WindowBackend::SdlTextInput::closed() { SDL_StopTextInput(); }

WindowBackend::~WindowBackend() {
    warmUp_.reset();
#ifndef __EMSCRIPTEN__
    text_input::installBackend(nullptr);
#endif
    device::setVibrator({});
    audio_.reset();
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        scene_.reset();
        ui_.reset();
        if (measureGpu_) glDeleteQueries(2, gpuQueries_.data());
        gl::release(frame_);
        gl::release(sceneFrame_);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::updateSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    // The size a window that does not fill the screen has, for the next launch.
    if (!fullscreen_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0) {
        int pointsW = 0, pointsH = 0;
        SDL_GetWindowSize(window_, &pointsW, &pointsH);
        if (pointsW > 0 && pointsH > 0) device::setWindowSize(pointsW, pointsH);
    }
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        input::setScreenSize(w, h);
        input::setScreenDensity(windowDensity(window_));
        input::setScreenPixelsPerPoint(windowPixelsPerPoint(window_));
    }
}

void WindowBackend::ensureFramebuffer() {
    if (frame_.framebuffer && frame_.width == width_ && frame_.height == height_) return;
    // Drawing offscreen keeps the last frame readable for screenshots after the swap.
    if (!gl::resize(frame_, width_, height_)) log::error("renderer: the offscreen frame is incomplete");
    drewFrame_ = false;
}

void WindowBackend::updateListener(const World& world) {
    if (!audio_) return;
    // No listener in the scene leaves the sound on; listeners that are all switched off mute it.
    bool any = false, live = false;
    for (const auto& o : world.objects()) {
        if (o->isDestroyed()) continue;
        if (const AudioListener* l = o->get<AudioListener>()) {
            any = true;
            live = live || l->isLive();
        }
    }
    audio_->setListenerEnabled(!any || live);
}

void WindowBackend::render(World& world) {
    updateSize();
    updateSceneScale();
#ifdef __EMSCRIPTEN__
    // The page's canvas has no depth of its own: a frame goes offscreen, unless its scene is drawn in a
    // frame of its own below full scale, over which the interface needs none (a copy of the screen less).
    offscreenFrame_ = screenshotWanted_ || sceneScale_.scale() >= 1.0f;
#else
    // Offscreen only when the frame must stay readable after it is shown: for a screenshot.
    offscreenFrame_ = keepLastFrame_ || screenshotWanted_;
#endif
    if (offscreenFrame_) ensureFramebuffer();
#ifndef __EMSCRIPTEN__
    if (measureGpu_) { glBeginQuery(GL_TIME_ELAPSED, gpuQueries_[static_cast<std::size_t>(gpuQueryIndex_)]); }
#endif
    glBindFramebuffer(GL_FRAMEBUFFER, offscreenFrame_ ? frame_.framebuffer : 0);
    // The first frames' parts in the start's marks: the GL driver compiles each shader at its first draw.
    const bool marked = framesRendered_ < 3 && start_times::enabled();
    ++framesRendered_;
    if (marked) start_times::mark("logic run");
    // The warm-up's threads are compiling what these frames draw, and further on than this context would
    // be: waiting for them costs less than compiling it all again beside them, and what this context
    // compiled itself the driver would not find in the cache for the program's next states.
    if (warmUp_ && framesRendered_ == 1) {
        warmUp_->waitForEveryFramesPrimes();
        if (marked) start_times::mark("driver warmed up for the launch frame");
    }
    if (warmUp_ && framesRendered_ > 1) {
        warmUp_.reset();
        if (marked) start_times::mark("driver warmed up");
    }
    const auto drawingStarted = std::chrono::steady_clock::now();
    drawScene(world, offscreenFrame_ ? frame_.framebuffer : 0);
    if (marked) start_times::mark("3d drawn");
    ui_layout::build(world, Vec2(static_cast<float>(width_), static_cast<float>(height_)), layout_,
                     input::screenDensity(), input::screenPixelsPerPoint());
    // On SDL's clock, as the events' stamps: a touch is matched with what was on screen when it began.
    ui_layout::noteShown(layout_, static_cast<double>(SDL_GetTicks()) / 1000.0);
    const Vec2 mouse = mousePixel_.x >= 0.0f ? fromBottom(mousePixel_) : Vec2(-1.0f);
    // Under a kit's screen no button of the game lights up: none can be pressed.
    const bool overlaid = kitOverlay_.isOpen();
    const Button* hovered = mousePixel_.x >= 0.0f && !overlaid ? ui_layout::buttonAt(layout_, mouse) : nullptr;
    const Button* focused = ui_focus::ringShown() && !overlaid ? ui_focus::focused() : nullptr;
    ui_->draw(layout_, width_, height_, hovered, buttonPresses_.pressed(), focused);
    if (overlaid) kitOverlay_.draw(*ui_, screenPixels(), mouse);
    if (inspector_.isOpen()) inspector_.draw(*ui_, world, screenPixels());
    drawCalls_ = scene_->drawCalls() + ui_->takeDrawCalls();
    if (marked) start_times::mark("ui drawn");
    // While the driver's threads draw the first frame, the programs the next ones need are made; not
    // when this frame's own drawing took long, a sign that the driver compiled it from nothing (no shader
    // cache yet): a prime would then hold this first frame back about as long as it saves on the next.
    // Nor beside the warm-up's threads, which are making them already.
    if (framesRendered_ == 1 && !warmUp_ &&
        std::chrono::steady_clock::now() - drawingStarted < kFirstDrawingFromCache) {
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        const int primed =
            scene_->prepareAhead([drawn] { return glClientWaitSync(drawn, 0, 0) == GL_TIMEOUT_EXPIRED; });
        glDeleteSync(drawn);
        scene_->buildPrograms();
        if (marked) start_times::mark("primed " + std::to_string(primed) + " programs ahead");
    }
    // With every program built, the GL may drop its shader compiler (Mesa's tables take about 6 MB); a
    // program built after it would bring it back, which none is.
    if (!shaderCompilerReleased_ && scene_->programsBuilt()) {
        shaderCompilerReleased_ = true;
#ifndef __EMSCRIPTEN__
        glReleaseShaderCompiler();
#endif
    }
    drewFrame_ = offscreenFrame_;
#ifndef __EMSCRIPTEN__
    if (measureGpu_) {
        glEndQuery(GL_TIME_ELAPSED);
        ++gpuQueriesIssued_;
        gpuQueryIndex_ ^= 1;
        // The other query is a frame old, so waiting for it rarely stalls.
        if (gpuQueriesIssued_ >= 2) {
            GLuint64 nanoseconds = 0;
            glGetQueryObjectui64v(gpuQueries_[static_cast<std::size_t>(gpuQueryIndex_)], GL_QUERY_RESULT, &nanoseconds);
            gpuMilliseconds_ = static_cast<double>(nanoseconds) / 1.0e6;
        }
    }
#endif
    updateListener(world);
    // The drawing has moved its clocks by the time since the last one.
    time::loop::markDrawn();
}

void WindowBackend::present() {
    if (offscreenFrame_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        offscreenFrame_ = false;
        if (screenshotWanted_ && drewFrame_) {
            screenshotWanted_ = false;
            saveScreenshotToDataDirectory();
        }
    }
    SDL_GL_SwapWindow(window_);
    if (audio_) audio_->settle();
    if (warmUp_ && warmUp_->finished()) {
        warmUp_.reset();
        start_times::mark("driver warmed up");
    }
    if (!controllersStarted_ && ++framesPresented_ >= kFramesBeforeControllers) {
        controllersStarted_ = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            log::info(std::string("window: no game controllers (") + SDL_GetError() + ")");
    }
}

bool WindowBackend::saveScreenshot(const std::filesystem::path& file) {
    if (!drewFrame_) {
        log::error("window: no kept frame for the screenshot " + file.string() +
                   " (none drawn yet, or frames are not kept: WindowOptions::keepLastFrame)");
        return false;
    }
    png::Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    std::vector<std::uint8_t> bottomUp(picture.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(height_ - 1 - y) * row], row,
                    &picture.rgba[static_cast<std::size_t>(y) * row]);
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return png::write(file, picture);
}

void WindowBackend::saveScreenshotToDataDirectory() {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::filesystem::path directory = device::dataDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    std::filesystem::path file = directory / (std::string("screenshot-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = directory / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    if (saveScreenshot(file)) log::info("window: screenshot saved as " + file.string());
}

void WindowBackend::toggleFullscreen() { setFullscreen(!fullscreen_); }

void WindowBackend::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    fullscreen_ = fullscreen;
    device::setFullscreen(fullscreen_);
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    updateSize();
}

double WindowBackend::clockSeconds() { return static_cast<double>(SDL_GetTicks()) / 1000.0; }

double WindowBackend::frameSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return seconds;
}

}  // namespace engine
