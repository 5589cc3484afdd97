// Watching a recorded run: what is kept aside while it plays, its taps fed in at their frames, and
// the way back to the game-over screen.
#include "replay/watch_run.h"

#include <string>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "replay/attract_mode.h"
#include "replay/ghost_run.h"
#include "replay/run_modes.h"
#include "replay/run_start.h"
#include "replay/run_store.h"
#include "run/controlador_juego.h"
#include "run/datos_entre_partidas.h"

namespace zintaro {

namespace {

// The carried run state's fields, kept while the watched run borrows the object.
struct CarriedCopy {
    // Held by value, so the watched run can overwrite the carried object freely; terminar writes
    // these back, except vuelveGameOver, which it forces to true.
    float nivel = 3.0f;
    int puntos = 0;
    engine::Vec3 posicionPorteria{0.0f}, posicionEstadio{0.0f};
    bool retryUnaVez = false;
    float posicionLinea = 0.0f;
    bool vuelveGameOver = false;
};

// Everything but on has meaning only while on is true. run is a copy, so the caller's record need
// not outlive beginWatching.
struct Watch {
    bool on = false;
    RunRecord run;
    RunModes modesBefore;
    bool hadCarried = false;
    CarriedCopy carried;
};

// One watch for the whole program, kept outside any scene: beginWatching fills it before the scene
// load, and the WatchRun created by that load reads it.
Watch& current() {
    static Watch watch;
    return watch;
}

// Null when the object or its component is absent, so each caller checks before using it.
datosEntrePartidas* carriedState() {
    engine::GameObject* o = engine::scene::find(names::kNoSeDestruyeCopia);
    return o ? o->get<datosEntrePartidas>() : nullptr;
}

// A missing file gives nothing silently, since having no imported run is ordinary; a file that
// exists but does not parse is also logged.
std::optional<RunRecord> readRun(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    ParsedRun parsed = run_store::load(file);
    if (!parsed.run) {
        engine::log::warning("watch: " + file.filename().string() + " cannot be watched: " + parsed.error);
        return std::nullopt;
    }
    return parsed.run;
}

}  // namespace

std::optional<RunRecord> runToWatch() {
    // An imported file that fails to parse falls through to the best stored run. If that one fails
    // too, no further run is tried.
    if (std::optional<RunRecord> imported = readRun(run_store::importedFile())) return imported;
    if (std::optional<std::filesystem::path> best = run_store::bestFile()) return readRun(*best);
    return std::nullopt;
}

bool watching() { return current().on; }

void beginWatching(const RunRecord& run) {
    Watch& w = current();
    // A second call during a watch must not get past here, or the watch's own modes and carried
    // state would be saved as the player's.
    if (w.on) return;
    w.on = true;
    w.run = run;
    w.modesBefore = runModes();
    w.hadCarried = false;
    if (datosEntrePartidas* d = carriedState()) {
        w.hadCarried = true;
        // Filled by position, so this order must match the fields of CarriedCopy, and it must come
        // before putBackCarriedState overwrites them.
        w.carried = {d->nivel,       d->puntos,        d->posicion_porteria, d->posicion_estadio,
                     d->retryUnaVez, d->posicionLinea, d->vuelveGameOver};
        putBackCarriedState(run, *d);
    }

    namespace s = engine::settings;
    engine::World::current().setPlayedForShow(true);
    // Must precede putBackStoredValues and the ghost switch, so that those writes are dropped by
    // endScratch.
    s::beginScratch();
    putBackStoredValues(run);
    // The run watched is the ghost's run: no second pair beside it.
    s::setInt(GhostRun::kGhostOffKey, 1);

    RunModes& modes = runModes();
    modes.attract = false;
    modes.recording = false;
    modes.autopilot = run.autopilot;
    modes.autopilotDrives = false;
    engine::log::info("watch: the run of " + std::to_string(run.metres) + " m plays again");
    engine::scene::load("gameplay");
}

void WatchRun::onCreate() {
    if (!watching()) return;
    const RunRecord& run = current().run;
    // The run controller has just seeded the generator from the clock; the recording's seed wins.
    engine::random::setSeed(run.seed);
    engine::time::setClockState({run.clock, run.accumulator});
    // Frame 0 is queued here because onFrame raises the counter before it queues.
    queueTapsOf(0);
}

// Scales taps from the recorded screen to the present one: a tap at x 200 recorded 1280 wide lands
// at 300 on a screen 1920 wide. A recorded size of zero leaves that axis unscaled.
void WatchRun::queueTapsOf(std::int64_t runFrame) {
    const RunRecord& run = current().run;
    const float sx = run.screenWidth > 0
                         ? static_cast<float>(engine::input::screenWidth()) / static_cast<float>(run.screenWidth)
                         : 1.0f;
    const float sy = run.screenHeight > 0
                         ? static_cast<float>(engine::input::screenHeight()) / static_cast<float>(run.screenHeight)
                         : 1.0f;
    // Relies on inputs being in frame order. A tap whose frame has already passed is consumed
    // without being fed, never played late.
    while (nextInput_ < run.inputs.size() && run.inputs[nextInput_].frame <= runFrame) {
        const RunInput& in = run.inputs[nextInput_++];
        if (in.frame == runFrame) engine::input::queueTap(kWatchFinger, engine::Vec2(in.x * sx, in.y * sy));
    }
}

void WatchRun::onFrame() {
    if (!watching()) return;
    if (playerInputThisFrame()) {
        terminar();
        return;
    }
    const ControladorJuego* j = juego.get();
    if (j && !j->unaVez) {
        if (trasCaida == 0.0f)
            engine::log::info("watch: the run fell at " + std::to_string(j->puntos) + " m, the recording at " +
                              std::to_string(current().run.metres) + " m");
        // Unscaled time, so the wait runs out even if the game's time scale is zero.
        trasCaida += engine::time::unscaledDeltaTime();
        if (trasCaida >= kAfterFallSeconds) {
            terminar();
            return;
        }
    }
    // Taps are queued one frame ahead: the first call makes frame 1 and queues the taps recorded
    // for frame 1.
    ++frame;
    queueTapsOf(frame);
}

void WatchRun::terminar() {
    Watch& w = current();
    if (!w.on) return;
    // Cleared before the load below, so the WatchRun of the reloaded scene stays idle; it also
    // makes a repeated call harmless.
    w.on = false;
    engine::settings::endScratch();
    engine::World::current().setPlayedForShow(false);
    runModes() = w.modesBefore;
    if (datosEntrePartidas* d = carriedState(); d && w.hadCarried) {
        const CarriedCopy& c = w.carried;
        d->nivel = c.nivel;
        d->puntos = c.puntos;
        d->posicion_porteria = c.posicionPorteria;
        d->posicion_estadio = c.posicionEstadio;
        d->retryUnaVez = c.retryUnaVez;
        d->posicionLinea = c.posicionLinea;
        // The run scene opens on the game-over screen the watch was started from.
        d->vuelveGameOver = true;
    }
    engine::log::info("watch: back to the game-over screen");
    engine::scene::load("gameplay");
}

void WatchRun::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("frame", static_cast<int>(frame));
    f.add("trasCaida", trasCaida);
}

void WatchRun::listOperations(engine::Operations& ops) {
    ops.add("terminar", [this] { terminar(); });
}

}  // namespace zintaro
