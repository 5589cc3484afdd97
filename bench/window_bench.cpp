// Frame time of the windowed game: the gameplay scene drawn at 1280x720 without vsync, printed as JSON with
// its parts: the game's logic, our drawing code (the CPU part), the wait for the GL to finish the frame (the
// GPU part; timer queries as well), the swap, and the draw calls per frame. Run it on a display, e.g. under
// xvfb-run.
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

double milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// "name":{"median":..,"p90":..,"p99":..}
std::string summary(const char* name, std::vector<double> values) {
    if (values.empty()) return std::string("\"") + name + "\":null";
    std::sort(values.begin(), values.end());
    auto at = [&](std::size_t percent) { return values[std::min(values.size() - 1, values.size() * percent / 100)]; };
    char text[160];
    std::snprintf(text, sizeof text, "\"%s\":{\"median\":%.2f,\"p90\":%.2f,\"p99\":%.2f}", name, at(50), at(90),
                  at(99));
    return text;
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

    std::vector<double> frameMs, logicMs, drawMs, finishMs, presentMs, gpuQueryMs, drawCalls;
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
        settings.keepLastFrame = false;  // as the game draws when no screenshot is asked for
        auto backend = engine::WindowBackend::open(options, settings);
        if (!backend) {
            std::fprintf(stderr,
                         "window bench: no window (run it on a display, e.g. xvfb-run -a -s \"-screen 0 %dx%dx24\")\n",
                         width, height);
            return 1;
        }
        // The frame's drawing, timed on its own; glFinish then waits for the GL to turn it into pixels.
        Clock::time_point drawStart, drawEnd, finishEnd;
        world.setRenderHook([&] {
            drawStart = Clock::now();
            backend->render(world);
            drawEnd = Clock::now();
            glFinish();
            finishEnd = Clock::now();
        });
        zintaro::registerScenes(world);
        world.loadSceneNow("gameplay");
        std::mt19937 taps(7);
        std::uniform_int_distribution<int> chance(0, 40);
        const int warmUp = 60;
        double frameSeconds = 1.0 / 60.0;
        for (int f = 0; f < frames + warmUp; ++f) {
            zintaro::ControladorJuego* j = controller();
            if (j && j->pause && f % 30 == 0) engine::input::queueTap(0, engine::Vec2(300.0f, 360.0f));
            if (chance(taps) == 0)
                engine::input::queueTap(0, engine::Vec2(chance(taps) % 2 ? 1000.0f : 280.0f, 360.0f));
            // A run that has ended is played again, so the measured frames are frames of a run.
            if (j && !j->unaVez && f % 120 == 0) world.loadScene("gameplay");

            const auto start = Clock::now();
            drawStart = drawEnd = finishEnd = start;
            if (!backend->pollEvents(world)) break;
            world.runFrame(frameSeconds);
            const auto presentStart = Clock::now();
            backend->present();
            const auto end = Clock::now();
            const double ms = milliseconds(start, end);
            // The game runs on the measured clock, as it does when played.
            frameSeconds = ms / 1000.0;
            if (f < warmUp) continue;
            frameMs.push_back(ms);
            drawMs.push_back(milliseconds(drawStart, drawEnd));
            finishMs.push_back(milliseconds(drawEnd, finishEnd));
            logicMs.push_back(milliseconds(start, presentStart) - milliseconds(drawStart, finishEnd));
            presentMs.push_back(milliseconds(presentStart, end));
            drawCalls.push_back(backend->drawCalls());
            if (backend->gpuMilliseconds() >= 0.0) gpuQueryMs.push_back(backend->gpuMilliseconds());
        }
        renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    }
    engine::settings::close();
    std::filesystem::remove_all(dataDir);

    // frame = logic + draw (CPU, our code) + finish (GPU) + present (the copy to the window and the swap).
    std::printf("{\"bench\":\"window\",\"screen\":\"%dx%d\",\"renderer\":\"%s\",\"frames\":%zu,%s,%s,%s,%s,%s,%s,%s}\n",
                width, height, renderer.c_str(), frameMs.size(), summary("frame_ms", frameMs).c_str(),
                summary("logic_ms", logicMs).c_str(), summary("draw_cpu_ms", drawMs).c_str(),
                summary("finish_gpu_ms", finishMs).c_str(), summary("present_ms", presentMs).c_str(),
                summary("gpu_query_ms", gpuQueryMs).c_str(), summary("draw_calls", drawCalls).c_str());
    return 0;
}
