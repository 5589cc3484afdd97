// Parsing and checking the command line; every mistake is one line that names the option.
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace zintaro::app {

namespace {

// Turns the command-line words into an Options or a single error message. parseOptions walks the
// words once from left to right, splits off an attached =VALUE, and reads values through a local
// function that may step on to the next word. The small parsers refuse text with anything left
// over, and the branches check the ranges. The first mistake ends the parsing, while conflicts
// between options are checked after the loop, once all of them are known.
bool parseInt64(const std::string& text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character that does not fit: "12x" leaves p short of the end
    // and is refused. Empty text, a leading "+" or space, and a number too large for 64 bits give
    // an error code instead.
    return ec == std::errc() && p == end;
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    std::size_t used = 0;
    try {
        // stod throws when the text holds no number or one outside the range of double; the catch
        // turns both into a plain false.
        out = std::stod(text, &used);
    } catch (...) { return false; }
    // "0.5s" uses 3 of its 4 characters and is refused. stod also reads "inf" and "nan", which the
    // isfinite test keeps out.
    return used == text.size() && std::isfinite(out);
}

// Splits at the first "x": "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" as the
// height, which parseInt64 refuses. w and h are written only once both numbers pass, so a refused
// size leaves the caller's values alone.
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
    // The defaults named in this text repeat those set in Options, such as 1/60 and 1280x720, so a
    // change to one needs the same change in the other.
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
           "  --scene-scale S     windowed: the 3D scene drawn at S (0.5 to 1) of the screen's pixels, or auto\n"
           "                      (lower while frames are slow; the default, 1 with --screenshot)\n"
           "  --state-hashes FILE write a hash of the game's state after every fixed step\n"
           "  --autopilot         the autopilot plays every run, from a run unless --scene says otherwise\n"
           "  --replay FILE       plays a recorded run back and checks it step by step\n"
           "  --server URL        the online games service (default $ZINTARO_SERVER, else the setting)\n"
           "  --daily             plays today's challenge of the online service\n"
           "  --race ENTRY_ID     races the ghost of the run of that entry of an online board\n"
           "  --watch ENTRY_ID    watches the run of that entry of an online board\n"
           "  --help, --version\n"
           "  OPTION=VALUE is OPTION VALUE in one word; -- ends the options\n"
           "exit status: 0 a normal end, 1 a failure (no display: --headless runs without one),\n"
           "  2 a bad command line or script line, 3 a wait that ran out, 4 no game assets found\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    bool sceneGiven = false;
    // Lets a branch stop with a single return statement. The result still carries the options read
    // up to that point, so a caller has to test error before using them.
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
        // Without "=" equals is npos and substr keeps the whole word. Only the first "=" splits:
        // "--data-dir=a=b" gives the value "a=b". "--scene=" gives an attached but empty value,
        // which the branch then refuses.
        const std::string a = args[i].substr(0, equals);
        const std::optional<std::string> attached =
            equals == std::string::npos ? std::nullopt : std::optional<std::string>(args[i].substr(equals + 1));
        if (attached && isSwitch(a)) return fail(a + " takes no value");
        // An option is never the value of the one before it ("--scene --data-dir D").
        auto value = [&](std::string& out) {
            // An attached value is taken as it stands, even one that begins with "--"; only a
            // separate next word is held to that rule.
            if (attached) {
                out = *attached;
                return true;
            }
            // A single dash passes, so "-" can name standard input or output, and "-5" reaches the
            // number checks and gets their more exact message.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
            // Moving i here consumes the word; otherwise the loop would read the value again as an
            // option.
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
            // The number is read as 64 bits and checked before the cast, so 4294967296 is refused
            // instead of wrapping round to seed 0.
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
            // Tells an explicit 1280x720 apart from the same size left as the default.
            o.screenGiven = true;
        } else if (a == "--script") {
            if (!value(o.script) || o.script.empty()) return fail("--script needs a file (or - for standard input)");
        } else if (a == "--trace") {
            if (!value(o.trace) || o.trace.empty()) return fail("--trace needs a file (or - for standard output)");
        } else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a number");
            std::int64_t n = 0;
            // 0 is accepted and differs from no --frames at all, because the option is stored as
            // an optional.
            if (!parseInt64(v, n) || n < 0) return fail("--frames takes a whole number of frames, not \"" + v + "\"");
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a PNG file name");
        } else if (a == "--scene-scale") {
            if (!value(v)) return fail("--scene-scale needs a scale from 0.5 to 1, or auto");
            double scale = 0.0;
            if (v == "auto") {
                // 0 stands for auto and cannot clash with a given scale, since numbers below 0.5
                // are refused. Leaving the option out is a third case, an unset sceneScale.
                o.sceneScale = 0.0;
            } else if (parseDouble(v, scale) && scale >= 0.5 && scale <= 1.0) {
                o.sceneScale = scale;
            } else {
                return fail("--scene-scale takes a scale from 0.5 to 1, or auto, not \"" + v + "\"");
            }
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
        } else if (a == "--daily") {
            o.daily = true;
        } else if (a == "--race" || a == "--watch") {
            if (!value(v)) return fail(a + " needs a board entry's run id");
            std::int64_t n = 0;
            if (!parseInt64(v, n) || n < 1)
                return fail(a + " takes a board entry's run id (1 or more), not \"" + v + "\"");
            (a == "--race" ? o.race : o.watch) = n;
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    // Checked after the loop so that the two options conflict in either order.
    if (o.headless && !o.screenshot.empty()) return fail("--screenshot needs a window; drop --headless");
    // The autopilot alone is there to watch a run: it starts on one rather than on the menus.
    const int orders = (o.daily ? 1 : 0) + (o.race ? 1 : 0) + (o.watch ? 1 : 0);
    // race and watch count when they hold a value, whatever the id. "--daily --race 5" makes 2 and
    // is refused; "--race 3 --race 5" makes 1, and the last id is kept.
    if (orders > 1) return fail("--daily, --race and --watch each open the game into one thing: give one");
    // sceneGiven is needed because an explicit "--scene logo" looks the same as the default and
    // must still win over the autopilot's choice.
    if (o.autopilot && !sceneGiven && orders == 0) o.scene = "gameplay";
    return r;
}

}  // namespace zintaro::app
