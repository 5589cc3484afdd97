// Frame time of the windowed game: the gameplay scene drawn at 1280x720 without vsync, CPU time per frame
// and GPU time from timer queries, printed as JSON. Run it on a display, e.g. under xvfb-run.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "art/art.h"
#include "platform/engine.h"
#include "platform/window/window_backend.h"
#include "run/controlador_juego.h"
#include "scenes/scene_list.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Summary {
    double median = 0.0, p99 = 0.0;
};

Summary summarise(std::vector<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 99 / 100)]};
}

zintaro::ControladorJuego* controller() {
    engine::GameObject* o = engine::scene::find("ControladorJuegoo");
    return o ? o->get<zintaro::ControladorJuego>() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720, frames = 900;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--frames") frames = std::max(60, std::atoi(argv[i + 1]));
        if (flag == "--screen") std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    engine::log::setEchoToStandardError(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-window-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    const std::filesystem::path dataDir = pattern;
    engine::device::setDataDirectory(dataDir);
    engine::settings::open(dataDir);
    engine::settings::setInt("tutorial", 3);  // no beginner's redirect: runs end on the pitch
    engine::random::overrideClockSeed(1u);

    std::vector<double> cpuMilliseconds, gpuMilliseconds;
    std::string renderer;
    {
        engine::World world;
        engine::presentation::install(zintaro::art::table());
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        engine::WindowBackendSettings settings;
        settings.vsync = false;
        settings.withAudio = false;
        settings.measureGpuTime = true;
        auto backend = engine::WindowBackend::open(options, settings);
        if (!backend) {
            std::fprintf(stderr, "window bench: no window (run it on a display, e.g. xvfb-run -a -s \"-screen 0 %dx%dx24\")\n",
                         width, height);
            return 1;
        }
        world.setRenderHook([&] { backend->render(world); });
        zintaro::registerScenes(world);
        world.loadSceneNow("gameplay");
        std::mt19937 taps(7);
        std::uniform_int_distribution<int> chance(0, 40);
        const int warmUp = 60;
        double frameSeconds = 1.0 / 60.0;
        for (int f = 0; f < frames + warmUp; ++f) {
            zintaro::ControladorJuego* j = controller();
            if (j && j->pause && f % 30 == 0) engine::input::queueTap(0, engine::Vec2(300.0f, 360.0f));
            if (chance(taps) == 0) engine::input::queueTap(0, engine::Vec2(chance(taps) % 2 ? 1000.0f : 280.0f, 360.0f));
            // A run that has ended is played again, so the measured frames are frames of a run.
            if (j && !j->unaVez && f % 120 == 0) world.loadScene("gameplay");

            const auto start = Clock::now();
            if (!backend->pollEvents(world)) break;
            world.runFrame(frameSeconds);
            backend->present();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            // The game runs on the measured clock, as it does when played.
            frameSeconds = ms / 1000.0;
            if (f < warmUp) continue;
            cpuMilliseconds.push_back(ms);
            if (backend->gpuMilliseconds() >= 0.0) gpuMilliseconds.push_back(backend->gpuMilliseconds());
        }
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    }
    engine::settings::close();
    std::filesystem::remove_all(dataDir);

    const Summary cpu = summarise(cpuMilliseconds), gpu = summarise(gpuMilliseconds);
    std::printf("{\"bench\":\"window\",\"screen\":\"%dx%d\",\"renderer\":\"%s\",\"frames\":%zu,"
                "\"frame_median_ms\":%.2f,\"frame_p99_ms\":%.2f,\"gpu_median_ms\":%.2f,\"gpu_p99_ms\":%.2f}\n",
                width, height, renderer.c_str(), cpuMilliseconds.size(), cpu.median, cpu.p99, gpu.median, gpu.p99);
    return 0;
}
