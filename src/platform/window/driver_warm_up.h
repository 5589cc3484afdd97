// The GL driver warmed up beside a first launch: threads, each with a GL context and a hidden window of
// its own, make the scene's primes (SceneRenderer::prime) while the window's own context draws the
// launch frame. A software GL compiles a program's pixels for each state at its first draw, a
// compilation many times a frame's time, and keeps what it compiled in its shader cache on disk; the
// window's draws of the same programs in the same states then load them from there instead of compiling
// them in turn. Not in the browser, which has no threads.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace engine {

class DriverWarmUp {
public:
    // Starts a thread for each program of the primes, with a hidden window each made with the GL
    // attributes of the window's (so that its pixels have the window's formats); null when none could
    // start. Call on the thread that made the window.
    static std::unique_ptr<DriverWarmUp> start();
    // False when Mesa's shader cache is switched off (MESA_SHADER_CACHE_DISABLE): nothing would be kept.
    static bool driverKeepsShaders();
    // Waits for the threads, then closes their windows.
    ~DriverWarmUp();
    DriverWarmUp(const DriverWarmUp&) = delete;
    DriverWarmUp& operator=(const DriverWarmUp&) = delete;

    // Whether every thread has ended (the destructor then waits for nothing).
    bool finished() const { return running_.load() == 0; }

private:
    DriverWarmUp() = default;
    struct Worker {
        SDL_Window* window = nullptr;
        std::thread thread;
    };
    void warm(SDL_Window* window, const std::vector<std::size_t>& primes);

    std::vector<Worker> workers_;
    std::atomic<int> running_{0};
};

}  // namespace engine
