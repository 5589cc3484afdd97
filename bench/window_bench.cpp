// Frame time of the windowed game: the gameplay scene drawn at 1280x720 without vsync, printed as JSON with
// its parts: the game's logic, our drawing code (the CPU part), the wait for the GL to finish the frame (the
// GPU part; timer queries as well), the swap, and the draw calls per frame. Run it on a display, e.g. under
// xvfb-run. With --slow-server the game talks meanwhile to an online service on loopback that answers
// every request 2 s late, to show that no frame waits for it.
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "art/art.h"
#include "platform/engine.h"
#include "platform/window/window_backend.h"
#include "run/controlador_juego.h"
#include "scenes/scene_list.h"
#include "services/online/online_session.h"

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

// An online service on a loopback port that answers each request two seconds late: an install's
// registration, then run tokens. Connections are served one after another, as the game sends them.
class SlowServer {
public:
    SlowServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 8);
        socklen_t n = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~SlowServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int answered() const { return answered_; }

private:
    void serve() {
        while (!stopping_) {
            const int c = accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = read(c, buffer, sizeof buffer);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            for (int i = 0; i < 20 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const bool install = request.starts_with("POST /v1/installs");
            const std::string body = install ? R"({"install":1,"token":")" + std::string(64, 'a') + "\"}"
                                             : R"({"run_token":"t)" + std::to_string(answered_) + R"(","seed":7})";
            const std::string reply = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            if (write(c, reply.data(), reply.size()) > 0) ++answered_;
            close(c);
        }
    }
    int listener_ = -1;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

zintaro::ControladorJuego* controller() {
    engine::GameObject* o = engine::scene::find("ControladorJuegoo");
    return o ? o->get<zintaro::ControladorJuego>() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720, frames = 900;
    bool slowServer = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--slow-server") slowServer = true;
        if (i + 1 >= argc) continue;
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
    std::unique_ptr<SlowServer> server;
    if (slowServer) server = std::make_unique<SlowServer>();
    int answered = 0;
    {
        engine::World world;
        std::unique_ptr<zintaro::online::OnlineSession> online;
        if (server) online = std::make_unique<zintaro::online::OnlineSession>(world, server->address(), dataDir);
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
            // Requests are let out during the run's frames here, the worst case for them.
            if (online) online->tick(false);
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
        if (server) answered = server->answered();
    }
    engine::settings::close();
    std::filesystem::remove_all(dataDir);

    // frame = logic + draw (CPU, our code) + finish (GPU) + present (the copy to the window and the swap).
    std::printf(
        "{\"bench\":\"window\",\"screen\":\"%dx%d\",\"renderer\":\"%s\",\"slow_server_answers\":%d,"
        "\"frames\":%zu,%s,%s,%s,%s,%s,%s,%s}\n",
        width, height, renderer.c_str(), slowServer ? answered : -1, frameMs.size(),
        summary("frame_ms", frameMs).c_str(), summary("logic_ms", logicMs).c_str(),
        summary("draw_cpu_ms", drawMs).c_str(), summary("finish_gpu_ms", finishMs).c_str(),
        summary("present_ms", presentMs).c_str(), summary("gpu_query_ms", gpuQueryMs).c_str(),
        summary("draw_calls", drawCalls).c_str());
    return 0;
}
