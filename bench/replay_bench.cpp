// How long "What happened?" takes to play a long run again before its slow end can start: the
// autopilot runs for the given minutes (default 5), lets go, the pair falls, and the replay is asked for.
// A folder given second keeps the run's recording (to watch it with --replay).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/runner.h"
#include "platform/engine.h"
#include "replay/autopilot.h"
#include "replay/current_run.h"
#include "replay/what_happened.h"
#include "run/controlador_juego.h"

namespace fs = std::filesystem;

// The run is played and replayed inside the inner block, so the Runner is gone before its data
// folder is copied and removed.
int main(int argc, char** argv) {
    const double minutes = argc > 1 ? std::atof(argv[1]) : 5.0;
    engine::log::setEchoToStandardError(false);
    const fs::path data = fs::temp_directory_path() / "zintaro-replay-bench";
    // Runs left by an earlier, broken-off bench would otherwise be copied along with this one's.
    fs::remove_all(data);
    zintaro::app::Options options;
    options.headless = true;
    options.scene = "gameplay";
    options.seed = 11;
    options.autopilot = true;
    options.dataDir = data.string();
    {
        zintaro::app::Runner runner(options);
        if (!runner.begin()) return 1;
        engine::settings::setInt("tutorial", 3);
        auto& world = const_cast<engine::World&>(*runner.world());
        // Looks the controller up at each call, so no pointer to it is kept across frames.
        auto juego = [&] { return world.find("ControladorJuegoo")->get<zintaro::ControladorJuego>(); };
        // Minutes to frames at 60 a second: 5 minutes give 18000.
        const long long autopilotFrames = static_cast<long long>(minutes * 60.0 * 60.0);
        // Stops early if the pair falls while the autopilot still drives; the steps below then go
        // on with the shorter run.
        for (long long i = 0; i < autopilotFrames && juego()->unaVez; ++i) runner.frame();
        if (auto* pilot = world.findComponent<zintaro::Autopilot>()) pilot->driving = false;
        // With nobody steering, the fall is awaited for at most 5000 frames, about 83 s of play.
        for (int i = 0; i < 5000 && juego()->unaVez; ++i) runner.frame();
        for (int i = 0; i < 3; ++i) runner.frame();
        const zintaro::RunRecord* run = zintaro::currentRunRecording();
        if (juego()->unaVez || !run || !run->fell) {
            std::fprintf(stderr, "replay bench: the run did not fall\n");
            return 1;
        }
        auto* whatHappened = world.findComponent<zintaro::WhatHappened>();
        // The clock starts before the request, so the total holds the work of verQuePaso itself as
        // well as the frames after it.
        const auto start = std::chrono::steady_clock::now();
        whatHappened->verQuePaso();
        int programFrames = 0;
        // Ends either when the replay is showing or when reproduciendo drops without it; the check
        // below tells the two apart.
        while (whatHappened->reproduciendo && !whatHappened->mostrando()) {
            runner.frame();
            ++programFrames;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!whatHappened->mostrando()) {
            std::fprintf(stderr, "replay bench: the replay did not start\n");
            return 1;
        }
        // endFrame counts from 0, hence the + 1: 17999 is printed as 18000 frames and 300.0 s.
        std::printf(
            "what happened: a run of %lld frames (%.1f s of play, %d m) played again in %.0f ms of replaying "
            "(once to its fall, once to three seconds before it), over %d program frames, %.0f ms in all\n",
            static_cast<long long>(run->endFrame + 1), static_cast<double>(run->endFrame + 1) / 60.0, run->metres,
            whatHappened->preparadoEn(), programFrames, ms);
    }
    if (argc > 2) {
        // Errors go into ec and are not reported: a failed copy leaves the bench's result as it
        // is.
        std::error_code ec;
        fs::create_directories(argv[2], ec);
        for (const auto& e : fs::directory_iterator(data / "runs", ec))
            fs::copy_file(e.path(), fs::path(argv[2]) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    }
    fs::remove_all(data);
    return 0;
}
