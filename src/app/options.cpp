// Parsing and checking the command line; every mistake is one line that names the option.
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace zintaro::app {

namespace {

bool parseInt64(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) { return false; }
    return used == text.size() && std::isfinite(out);
}

bool parseScreen(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::int64_t a = 0, b = 0;
    if (!parseInt64(text.substr(0, x), a) || !parseInt64(text.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The options that stand alone, without a value.
bool isSwitch(const std::string& option) {
    return option == "--headless" || option == "--help" || option == "--version" || option == "--autopilot" ||
           option == "--fullscreen";
}

}  // namespace

const char* usageText() {
    return "usage: zintaro [options]\n"
           "  --headless          no window, no audio device; every frame lasts --dt\n"
           "  --dt SECONDS        frame time when headless (default 1/60)\n"
           "  --scene NAME        first scene (default \"logo\", \"gameplay\" with --autopilot)\n"
           "  --seed N            every seeding of the random generator from the clock takes N instead\n"
           "  --data-dir DIR      stored settings and local kit data (default $XDG_DATA_HOME/zintaro)\n"
           "  --lang NAME         language by name or code, e.g. Spanish, es, pt-BR (default: the locale's)\n"
           "  --screen WxH        screen size in pixels (default 1280x720)\n"
           "  --fullscreen        the window fills the screen (F11 switches)\n"
           "  --script FILE       commands to run; the game quits at its end; - reads standard input\n"
           "  --trace FILE        JSON Lines trace; - for standard output\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   windowed: save a PNG of the last frame before quitting\n"
           "  --state-hashes FILE write a hash of the game's state after every fixed step\n"
           "  --autopilot         the autopilot plays every run, from a run unless --scene says otherwise\n"
           "  --replay FILE       plays a recorded run back and checks it step by step\n"
           "  --server URL        the online games service (default $ZINTARO_SERVER, else the setting)\n"
           "  --help, --version\n"
           "  OPTION=VALUE is OPTION VALUE in one word; -- ends the options\n"
           "exit status: 0 a normal end, 1 a failure (no display: --headless runs without one),\n"
           "  2 a bad command line or script line, 3 a wait that ran out, 4 no game assets found\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    bool sceneGiven = false;
    auto fail = [&](std::string message) {
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--" ends the options; the game takes no other arguments.
        if (args[i] == "--") {
            if (i + 1 < args.size()) return fail("no argument is taken after --, not \"" + args[i + 1] + "\"");
            break;
        }
        // "--name=value" is "--name value" written as one word.
        const std::size_t equals = args[i].starts_with("--") ? args[i].find('=') : std::string::npos;
        const std::string a = args[i].substr(0, equals);
        const std::optional<std::string> attached =
            equals == std::string::npos ? std::nullopt : std::optional<std::string>(args[i].substr(equals + 1));
        if (attached && isSwitch(a)) return fail(a + " takes no value");
        // An option is never the value of the one before it ("--scene --data-dir D").
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--dt") {
            if (!value(v)) return fail("--dt needs a number of seconds");
            if (!parseDouble(v, o.dt) || o.dt <= 0.0 || o.dt > 1.0)
                return fail("--dt takes seconds above 0 and at most 1, not \"" + v + "\"");
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
            sceneGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            std::int64_t n = 0;
            if (!parseInt64(v, n) || n < 0 || n > 0xffffffffLL)
                return fail("--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"");
            o.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--lang") {
            if (!value(o.lang) || o.lang.empty())
                return fail("--lang needs a language name or code, e.g. Spanish or es");
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--screen") {
            if (!value(v)) return fail("--screen needs a size like 1280x720");
            if (!parseScreen(v, o.screenWidth, o.screenHeight))
                return fail("--screen takes WIDTHxHEIGHT in pixels (16 to 16384), not \"" + v + "\"");
            o.screenGiven = true;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file (or - for standard input)");
        } else if (a == "--trace") {
            if (!value(o.trace) || o.trace.empty()) return fail("--trace needs a file (or - for standard output)");
        } else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a number");
            std::int64_t n = 0;
            if (!parseInt64(v, n) || n < 0) return fail("--frames takes a whole number of frames, not \"" + v + "\"");
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a PNG file name");
        } else if (a == "--state-hashes") {
            if (!value(o.stateHashes) || o.stateHashes.empty()) return fail("--state-hashes needs a file");
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return fail("--replay needs a recorded run's file");
        } else if (a == "--server") {
            if (!value(o.server) || o.server.empty())
                return fail("--server needs an address like http://127.0.0.1:8090");
            if (!o.server.starts_with("http://") && !o.server.starts_with("https://"))
                return fail("--server takes an http:// or https:// address, not \"" + o.server + "\"");
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    if (o.headless && !o.screenshot.empty()) return fail("--screenshot needs a window; drop --headless");
    // The autopilot alone is there to watch a run: it starts on one rather than on the menus.
    if (o.autopilot && !sceneGiven) o.scene = "gameplay";
    return r;
}

}  // namespace zintaro::app
