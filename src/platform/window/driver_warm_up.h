// The GL driver warmed up beside a first launch: threads, each with a GL context and a hidden window of
// its own, make one of the renderers' primes each while the window's own context waits for the few the
// launch frame draws. A software GL compiles a program's pixels for each state at its first draw, a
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
    // Starts a thread for each prime, with a hidden window each made with the GL attributes of the
    // window's (so that its pixels have the window's formats); null when none could start. Call on the
    // thread that started SDL's video, once the window's GL attributes are set.
    static std::unique_ptr<DriverWarmUp> start();
    // False when Mesa's shader cache is switched off (MESA_SHADER_CACHE_DISABLE): nothing would be kept.
    static bool driverKeepsShaders();
    // Waits for the threads, then closes their windows.
    ~DriverWarmUp();
    DriverWarmUp(const DriverWarmUp&) = delete;
    DriverWarmUp& operator=(const DriverWarmUp&) = delete;

    // Waits for the threads whose primes every frame draws (the interface, the sky, the surfaces), so
    // that the launch frame finds them in the driver's cache.
    void waitForEveryFramesPrimes();
    // Whether every thread has ended (the destructor then waits for nothing).
    bool finished() const { return running_.load() == 0; }

private:
    DriverWarmUp() = default;
    struct Worker {
        SDL_Window* window = nullptr;
        std::thread thread;
        bool everyFrame = false;
    };
    void warm(SDL_Window* window, std::size_t prime);

    std::vector<Worker> workers_;
    std::atomic<int> running_{0};
};

}  // namespace engine
