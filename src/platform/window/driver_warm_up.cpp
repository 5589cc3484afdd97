// The driver's warm-up threads: a hidden window, a GL context and a renderer that makes one prime, each.
#include "platform/window/driver_warm_up.h"

#include <cstdlib>
#include <string_view>

#include "platform/window/gl.h"
#include "platform/window/program_cache.h"
#include "platform/window/scene_renderer.h"
#include "platform/window/ui_renderer.h"

namespace engine {

namespace {
constexpr std::size_t kInterface = SceneRenderer::kPrimes;
constexpr std::size_t kSky = SceneRenderer::kPrimes + 1;
// One prime for each context: the driver's second program variant on a context is not the one another
// context would look for in the cache (the driver changes a program's own form when it compiles the
// first), so a context that makes two primes keeps the second to itself. The three every frame draws
// first, as the launch frame waits for them (the surfaces' takes longest), then the home menu's: the
// copies' (without a texture and with one), the figures', the shadows'.
struct Prime {
    std::size_t which;
    bool everyFrame;
};
constexpr Prime kPrimes[] = {{0, true},  {kSky, true}, {kInterface, true}, {3, false},
                             {2, false}, {1, false},   {4, false}};
}  // namespace

bool DriverWarmUp::driverKeepsShaders() {
    for (const char* name : {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE"}) {
        const char* value = std::getenv(name);
        if (value && (std::string_view(value) == "true" || std::string_view(value) == "1")) return false;
    }
    return true;
}

std::unique_ptr<DriverWarmUp> DriverWarmUp::start() {
    std::unique_ptr<DriverWarmUp> warmUp(new DriverWarmUp());
    warmUp->workers_.reserve(std::size(kPrimes));
    for (const Prime& prime : kPrimes) {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) break;
        warmUp->running_.fetch_add(1);
        Worker& worker = warmUp->workers_.emplace_back();
        worker.window = window;
        worker.everyFrame = prime.everyFrame;
        worker.thread = std::thread([w = warmUp.get(), window, which = prime.which] { w->warm(window, which); });
    }
    if (warmUp->workers_.empty()) return nullptr;
    return warmUp;
}

void DriverWarmUp::warm(SDL_Window* window, std::size_t prime) {
    // Made current on this thread; shares nothing with the window's context.
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        gl::keepNoProgramsOnThisThread();
        if (prime == kInterface) {
            UiRenderer renderer;
            if (renderer.createShapes()) renderer.prime();
        } else {
            SceneRenderer renderer;
            if (renderer.create(true)) prime == kSky ? renderer.primeSky() : renderer.prime(prime);
        }
        // The driver compiles at the draws; this waits for what it does behind them.
        glFinish();
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    running_.fetch_sub(1);
}

void DriverWarmUp::waitForEveryFramesPrimes() {
    for (Worker& worker : workers_)
        if (worker.everyFrame && worker.thread.joinable()) worker.thread.join();
}

DriverWarmUp::~DriverWarmUp() {
    for (Worker& worker : workers_) {
        if (worker.thread.joinable()) worker.thread.join();
        SDL_DestroyWindow(worker.window);
    }
}

}  // namespace engine
