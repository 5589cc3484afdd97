// Export and import of shared runs, shown with the game-over screen.
#include "replay/run_sharing.h"

#include "replay/ghost_run.h"
#include "replay/run_record.h"
#include "replay/run_store.h"
#include "replay/watch_run.h"
#include "run/controlador_juego.h"

namespace zintaro {

// The label is reached through a Ref that may be empty; then the message is dropped without a
// sound. Otherwise it stays up until onFrame sees the game-over screen gone.
void RunSharing::say(const std::string& text) {
    if (engine::Label* l = mensaje.get()) {
        l->text = text;
        l->object().setActive(true);
    }
}

// list() puts the newest run first, so only that one is tried: if it does not load, the reason is
// shown and no older run takes its place.
void RunSharing::exportRun() {
    const std::vector<run_store::StoredRun> runs = run_store::list();
    if (runs.empty()) {
        say("No recorded run to share yet");
        return;
    }
    const ParsedRun run = run_store::load(runs.front().file);
    if (!run.run) {
        say("The last run cannot be shared: " + run.error);
        return;
    }
    // The text is made again from the loaded run, so it comes out in the shared form whatever form
    // the file had.
    const std::string text = toShareText(*run.run);
    if (!engine::device::setClipboardText(text)) {
        engine::log::warning("share: the clipboard did not take a run of " + std::to_string(text.size()) +
                             " characters");
        say("This run is too long for the clipboard (" + std::to_string(text.size()) + " characters)");
        return;
    }
    engine::log::info("share: a run of " + std::to_string(run.run->metres) + " m copied as " +
                      std::to_string(text.size()) + " characters");
    say("Run of " + std::to_string(run.run->metres) + " m copied as " + std::to_string(text.size()) + " characters");
}

// The text is parsed in full before anything is written, so a refused paste leaves the run
// imported earlier as it was.
void RunSharing::importRun() {
    const std::string text = engine::device::clipboardText();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        // A text too large for the system's clipboard comes through as none at all.
        say("Not a run: the clipboard holds no text, or one too large for it");
        return;
    }
    const ParsedRun run = fromShareText(text, ZINTARO_VERSION);
    if (!run.run) {
        engine::log::warning("share: pasted text refused: " + run.error);
        say("Not a run: " + run.error);
        return;
    }
    // The error code is not looked at: without the folder the write below fails, and that is what
    // the player is told.
    std::error_code ec;
    std::filesystem::create_directories(run_store::folder(), ec);
    // One fixed file name, so each import replaces the one before. The name does not fit the
    // "run-..." pattern, which keeps the import out of list() and of pruning.
    if (!run_store::writeAtomically(run_store::importedFile(), pack(*run.run))) {
        say("The run could not be kept");
        return;
    }
    engine::log::info("share: a run of " + std::to_string(run.run->metres) + " m imported");
    say("Run of " + std::to_string(run.run->metres) + " m imported: your ghost races it now");
}

void RunSharing::toggleGhost() {
    // Here off is the new state, not the present one: a stored 0 gives true and writes 1, a stored
    // 1 gives false and writes 0.
    const bool off = engine::settings::getInt(GhostRun::kGhostOffKey) != 1;
    engine::settings::setInt(GhostRun::kGhostOffKey, off ? 1 : 0);
    say(off ? "Ghost off: the next runs are yours alone" : "Ghost on: the next runs race your longest");
}

void RunSharing::watchRun() {
    std::optional<RunRecord> run = runToWatch();
    if (!run) {
        say("No run to watch yet");
        return;
    }
    beginWatching(*run);
}

void RunSharing::onFrame() {
    // The buttons come and go with the game-over screen.
    const ControladorJuego* j = juego.get();
    // A missing controller or screen counts as not shown, which hides the buttons too.
    const bool shown = j && j->gameover && j->gameover->object().activeSelf();
    // setActive is called only on a change, not on every frame.
    for (const engine::Ref<engine::Button>* b : {&exportButton, &importButton, &ghostButton, &watchButton})
        if (engine::Button* button = b->get())
            if (button->object().activeSelf() != shown) button->object().setActive(shown);
    // The message is only hidden here; say() alone brings it up.
    if (!shown)
        if (engine::Label* l = mensaje.get())
            if (l->object().activeSelf()) l->object().setActive(false);
}

void RunSharing::listFields(engine::Fields& f) const {
    f.add("juego", juego);
    f.add("exportButton", exportButton);
    f.add("importButton", importButton);
    f.add("ghostButton", ghostButton);
    f.add("watchButton", watchButton);
    f.add("mensaje", mensaje);
}

// The operations capture this, so they must not be called once the component is gone.
void RunSharing::listOperations(engine::Operations& ops) {
    ops.add("exportRun", [this] { exportRun(); });
    ops.add("importRun", [this] { importRun(); });
    ops.add("toggleGhost", [this] { toggleGhost(); });
    ops.add("watchRun", [this] { watchRun(); });
}

}  // namespace zintaro
