// The browser build's program: the page's options, the stored data loaded from IndexedDB, then one frame
// per animation frame; the game's state for the page's tests through window.zintaro.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "app/runner.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/web/browser_page.h"
#include "platform/web/browser_storage.h"

namespace {

using zintaro::app::Options;
using zintaro::app::Runner;

// Where the browser's storage is mounted.
constexpr const char* kDataFolder = "/data";
// A page cannot close itself, so the game's quit goes back to the home menu.
constexpr const char* kQuitScene = "inicio";

Options options;
std::unique_ptr<Runner> runner;
bool stopped = false;
std::string lastText;  // what the page's calls return points into this

void stop(const char* why) {
    engine::log::error(std::string("web: ") + why);
    stopped = true;
    emscripten_cancel_main_loop();
}

void animationFrame() {
    if (stopped) return;
    if (!runner) {
        // The store opens only once the browser's copy of it has been read in.
        const engine::web::StorageState storage = engine::web::storageState();
        if (storage == engine::web::StorageState::Loading) return;
        // Without IndexedDB (a private window may refuse it) the data lasts for this launch only.
        if (storage == engine::web::StorageState::Ready) engine::web::persistAfterWrites();
        runner = std::make_unique<Runner>(options);
        runner->setQuitScene(kQuitScene);
        if (!runner->begin()) return stop("the game cannot start");
    }
    engine::web::deliverBackPresses();
    if (!runner->frame()) return stop("the window is gone");
    engine::web::markFrameDrawn();
}

}  // namespace

extern "C" {

// window.zintaro.dump(): one dump record, as the headless runner writes it to the trace.
EMSCRIPTEN_KEEPALIVE const char* zintaro_dump() {
    lastText.clear();
    if (runner && runner->world())
        lastText = zintaro::app::dumpEvent(*runner->world())
                       .dump(-1, ' ', false, engine::trace::Json::error_handler_t::replace);
    return lastText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zintaro_scene() {
    lastText = runner && runner->world() ? runner->world()->sceneName() : std::string();
    return lastText.c_str();
}

EMSCRIPTEN_KEEPALIVE double zintaro_frames() { return runner ? static_cast<double>(runner->framesRun()) : 0.0; }

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zintaro::app::ParseResult parsed = zintaro::app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "error: zintaro: %s\n", parsed.error.c_str());
        return zintaro::app::kExitBadInput;
    }
    options = parsed.options;
    if (options.headless || !options.script.empty()) {
        std::fprintf(stderr, "error: zintaro: the page plays in its window, without a script\n");
        return zintaro::app::kExitBadInput;
    }
    if (options.lang.empty()) {
        const std::string tag = engine::web::browserLanguageTag();
        if (!tag.empty()) options.lang = engine::device::languageFromLocale(tag);
    }
    if (options.dataDir.empty()) options.dataDir = kDataFolder;
    engine::log::info("web: zintaro " ZINTARO_VERSION ", language " +
                      (options.lang.empty() ? "English" : options.lang));

    engine::web::startLoadingStorage(options.dataDir);
    engine::web::watchBackGesture();
    engine::web::unlockAudioAtFirstGesture();
    emscripten_set_main_loop(animationFrame, 0, 1);
    return zintaro::app::kExitOk;
}
