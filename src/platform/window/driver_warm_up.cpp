// The driver's warm-up threads: a hidden window, a GL context and a renderer that only primes, each.
#include "platform/window/driver_warm_up.h"

#include <cstdlib>
#include <string_view>

#include "platform/window/gl.h"
#include "platform/window/program_cache.h"
#include "platform/window/scene_renderer.h"
#include "platform/window/ui_renderer.h"

namespace engine {

namespace {
// The primes by program, so that each thread compiles one: the interface's (kInterface), which the
// launch frame draws after its sky, then the home menu's: the surfaces' (plain, and a shadow's state),
// the figures', the copies' (with a texture and without).
constexpr std::size_t kInterface = SceneRenderer::kPrimes;
const std::vector<std::vector<std::size_t>> kPrimesByProgram = {{kInterface}, {0, 4}, {1}, {2, 3}};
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
    for (const std::vector<std::size_t>& primes : kPrimesByProgram) {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) break;
        warmUp->running_.fetch_add(1);
        Worker& worker = warmUp->workers_.emplace_back();
        worker.window = window;
        worker.thread = std::thread([w = warmUp.get(), window, &primes] { w->warm(window, primes); });
    }
    if (warmUp->workers_.empty()) return nullptr;
    return warmUp;
}

void DriverWarmUp::warm(SDL_Window* window, const std::vector<std::size_t>& primes) {
    // Made current on this thread; shares nothing with the window's context.
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        gl::keepNoProgramsOnThisThread();
        if (primes.front() == kInterface) {
            UiRenderer renderer;
            if (renderer.createShapes()) renderer.prime();
            glFinish();
        } else {
            SceneRenderer renderer;
            if (renderer.create(true))
                for (std::size_t prime : primes) renderer.prime(prime);
            // The driver compiles at the draws; this waits for what it does behind them.
            glFinish();
        }
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
    }
    running_.fetch_sub(1);
}

DriverWarmUp::~DriverWarmUp() {
    for (Worker& worker : workers_) {
        if (worker.thread.joinable()) worker.thread.join();
        SDL_DestroyWindow(worker.window);
    }
}

}  // namespace engine
