// The browser build's program: the page's options and its address, the stored data loaded from IndexedDB,
// then one frame per animation frame; the game's state for the page's tests through window.zintaro.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/options.h"
#include "app/page_address.h"
#include "app/runner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/device/device.h"
#include "platform/ui/ui.h"
#include "platform/web/browser_page.h"
#include "platform/web/browser_storage.h"
#include "platform/web/page_text_input.h"

namespace {

using zintaro::app::Options;
using zintaro::app::Runner;

// Where the browser's storage is mounted.
constexpr const char* kDataFolder = "/data";
// A page cannot close itself, so the game's quit goes back to the home menu.
constexpr const char* kQuitScene = "inicio";

Options options;
std::string pageServer;  // the page's own origin when the online service served it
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
        runner->setDefaultServer(pageServer);
        if (!runner->begin()) return stop("the game cannot start");
        engine::web::installPageTextInput();
    }
    engine::web::deliverBackPresses();
    if (!runner->frame()) return stop("the window is gone");
    engine::web::markFrameDrawn();
}

}  // namespace

// The JavaScript below is kept out of the formatter's hands: it would take === for == and =.
// clang-format off

// Two texts of the page, as UTF-8: 0 its query without the "?"; 1 its own origin when the online
// service served it. The service marks the page it serves (<meta name="zintaro-server"
// content="same-origin">); a page served by anything else names no server.
EM_JS(int, zintaroPageText, (int which, char* to, int room), {
    var text = "";
    if (which === 0) {
        text = location.search.replace(/^[?]/, "");
    } else {
        var mark = document.querySelector('meta[name="zintaro-server"]');
        if (mark && mark.content === "same-origin" &&
            (location.protocol === "http:" || location.protocol === "https:")) text = location.origin;
    }
    var bytes = new TextEncoder().encode(text);
    if (to && bytes.length <= room) HEAPU8.set(bytes, to);
    return bytes.length;
});

// clang-format on

namespace {

std::string pageText(int which) {
    std::string text(static_cast<std::size_t>(zintaroPageText(which, nullptr, 0)), '\0');
    if (!text.empty()) zintaroPageText(which, text.data(), static_cast<int>(text.size()));
    return text;
}

// The page's address adds its options (race, watch, daily, server) to the command line. A build whose
// command line does not take one of them yet starts without them, saying so.
zintaro::app::ParseResult parseWithPageAddress(std::vector<std::string> args) {
    const zintaro::app::PageOptions page = zintaro::app::pageOptions(pageText(0));
    for (const std::string& line : page.ignored) engine::log::info(line);
    if (page.args.empty()) return zintaro::app::parseOptions(args);
    std::vector<std::string> withPage = args;
    withPage.insert(withPage.end(), page.args.begin(), page.args.end());
    zintaro::app::ParseResult parsed = zintaro::app::parseOptions(withPage);
    if (parsed.error.empty()) return parsed;
    engine::log::warning("web: the address's options are left out: " + parsed.error);
    // The server it names, which any build takes, stays.
    const auto server = std::find(page.args.begin(), page.args.end(), "--server");
    if (server != page.args.end()) {
        withPage = args;
        withPage.insert(withPage.end(), server, server + 2);
        parsed = zintaro::app::parseOptions(withPage);
        if (parsed.error.empty()) return parsed;
    }
    return zintaro::app::parseOptions(args);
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

// window.zintaro.press(name): clicks the button of the active object so named, as the script's press does;
// 1 when there was one.
EMSCRIPTEN_KEEPALIVE int zintaro_press(const char* name) {
    engine::World* world = runner ? runner->world() : nullptr;
    engine::GameObject* object = world && name ? world->find(name) : nullptr;
    engine::Button* button = object ? object->get<engine::Button>() : nullptr;
    if (!button) return 0;
    button->click();
    return 1;
}

EMSCRIPTEN_KEEPALIVE double zintaro_frames() { return runner ? static_cast<double>(runner->framesRun()) : 0.0; }

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zintaro::app::ParseResult parsed = parseWithPageAddress(args);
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
    pageServer = pageText(1);
    engine::log::info("web: zintaro " ZINTARO_VERSION ", language " +
                      (options.lang.empty() ? "English" : options.lang));

    engine::web::startLoadingStorage(options.dataDir);
    engine::web::watchBackGesture();
    engine::web::unlockAudioAtFirstGesture();
    emscripten_set_main_loop(animationFrame, 0, 1);
    return zintaro::app::kExitOk;
}
