// Reading the command line: every option takes its value from the next word, and each value is checked.
#include "server/options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace zintaro::server {

namespace {

// The whole word must be a number: from_chars stops at the first character it can't use, so "80x"
// leaves p before the end and is refused. It skips no spaces and takes no plus sign, and a number
// too big for int comes back as an error in ec. A minus sign is accepted, so the callers check the
// range.
bool toInt(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// strtod is looser than from_chars: it skips leading spaces and reads "inf", "nan" and
// hexadecimal. Every caller therefore has to follow it with a range check that also refuses those
// values.
bool toDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

}  // namespace

const char* helpText() {
    return R"(zintaro-server: the shared online service of Zintaro (boards of replayed runs, achievements)

Usage: zintaro-server [OPTIONS]
       zintaro-server admin COMMAND [ARGUMENT] [--database URL]

Options:
  --role ROLE         all (the API and verification workers, the default), api (the API alone:
                      runs wait for the workers of other servers on the same database) or worker
                      (verification alone; serves /health and /metrics only)
  --host ADDRESS      address to listen on (default 127.0.0.1)
  --port N            port to listen on (default 8090; 0 picks a free one)
  --database URL      a SQLite file (or sqlite:FILE), or postgresql://USER@HOST:PORT/NAME (default
                      $XDG_DATA_HOME/zintaro-server/zintaro-server.db, else ~/.local/share/...)
  --workers N         verification workers (default half the processor's threads; 0: none,
                      the runs wait for another server on the same database)
  --threads N         threads answering HTTP (default the processor's threads, at most 8)
  --site DIR          serve the browser build in DIR at /
  --origin URL        the game's origin, the only one CORS allows (default the server's own)
  --rate-limit N      requests a second per address and per install (default 20; bursts of 2N)
  --lease SECONDS     how long a worker holds a run before another may take it (default 120)
  --clock-offset S    for tests: the server's clock runs S seconds ahead
  --help, --version

Admin commands (on the database directly; there is no admin over HTTP):
  list                 installs with their names, runs and best distances
  ban ID|NAME          hides an install's entries and refuses its requests
  unban ID|NAME
  delete ID|NAME       deletes everything held for the install
  rejections [N]       the last N refused runs (default 50) with their reasons
  recheck              replays again every run its replay refused (after a game update)

Exit status: 0 after a normal end (SIGINT or SIGTERM when serving), 1 when the database or the
address cannot be opened, 2 for a bad command line, 3 when admin finds no such install.
)";
}

// An empty variable counts as unset. With neither variable set the path is relative, so the file
// then depends on the working directory. Only the path is built here; no folder is created.
std::string defaultDatabase() {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::string(xdg) + "/zintaro-server";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.local/share/zintaro-server";
    } else {
        folder = "zintaro-server";
    }
    return folder + "/zintaro-server.db";
}

ParsedOptions parseOptions(int argc, char** argv) {
    ParsedOptions out;
    Options& o = out.options;
    // Returns a copy of everything parsed so far with the error set, so the options in a refused
    // result are only partly filled. Callers have to look at error before using them.
    auto fail = [&](const std::string& message) {
        out.error = message;
        return out;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // These two take no value, so they are handled before the code below that takes the next
        // word. Parsing goes on after them, and a later mistake still refuses the whole line.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        // Words without a leading "--" collect in admin, and the first of them must be "admin"
        // itself. Options may stand between them: "admin ban --database x.db 7" leaves admin as
        // {"admin", "ban", "7"}.
        if (arg.rfind("--", 0) != 0) {
            if (o.admin.empty() && arg != "admin") return fail("unknown argument \"" + arg + "\" (see --help)");
            o.admin.push_back(arg);
            continue;
        }
        // The next word is the value whatever it looks like, which is how "--clock-offset -30"
        // gets its negative number. The increment keeps the loop from reading that word again as
        // an argument.
        if (i + 1 >= argc) return fail(arg + " needs a value (see --help)");
        const std::string value = argv[++i];
        int n = 0;
        double d = 0.0;
        if (arg == "--role") {
            if (value == "all") {
                o.role = Role::All;
            } else if (value == "api") {
                o.role = Role::Api;
            } else if (value == "worker") {
                o.role = Role::Worker;
            } else {
                return fail("--role must be all, api or worker");
            }
        } else if (arg == "--host") {
            if (value.empty()) return fail("--host needs an address");
            o.host = value;
        } else if (arg == "--port") {
            if (!toInt(value, n) || n < 0 || n > 65535) return fail("--port must be a number from 0 to 65535");
            o.port = n;
        } else if (arg == "--database") {
            if (value.empty()) return fail("--database needs a file or URL");
            o.database = value;
        } else if (arg == "--workers") {
            if (!toInt(value, n) || n < 0 || n > 256) return fail("--workers must be a number from 0 to 256");
            // In Options a 0 means "not given, use the default", so a typed 0 has to be kept as
            // something else: "--workers 0" stores -1 for no workers, "--workers 4" stores 4.
            o.workers = n == 0 ? -1 : n;
        } else if (arg == "--threads") {
            if (!toInt(value, n) || n < 1 || n > 256) return fail("--threads must be a number from 1 to 256");
            o.threads = n;
        } else if (arg == "--site") {
            o.site = value;
        } else if (arg == "--origin") {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                return fail("--origin must be an http:// or https:// origin");
            }
            o.origin = value;
        } else if (arg == "--rate-limit") {
            // Written as !(d > 0.0) and not d <= 0.0 because every comparison with NaN is false:
            // "nan" is refused by this form and would pass the other. The upper bound stops "inf".
            if (!toDouble(value, d) || !(d > 0.0) || d > 1e6) return fail("--rate-limit must be a number above 0");
            o.rateLimit = d;
        } else if (arg == "--lease") {
            if (!toDouble(value, d) || !(d >= 0.1) || d > 86400.0) return fail("--lease must be seconds from 0.1");
            o.leaseSeconds = d;
        } else if (arg == "--clock-offset") {
            // A negative offset is allowed. Both bounds sit inside the negation, so NaN is refused
            // here too.
            if (!toDouble(value, d) || !(d >= -1e9 && d <= 1e9)) return fail("--clock-offset must be seconds");
            o.clockOffset = d;
        } else {
            return fail("unknown option " + arg + " (see --help)");
        }
    }
    // The role and the worker count can come in either order, so they are compared only after the
    // loop. "--role api" alone passes with workers at 0, and so does an explicit "--workers 0",
    // stored as -1.
    if (o.role == Role::Api && o.workers > 0) return fail("--role api runs no workers: leave out --workers");
    if (o.role == Role::Worker && o.workers < 0) return fail("--role worker needs at least one worker");
    if (!o.admin.empty()) {
        int n = 0;
        static const char* const kCommands[] = {"list", "ban", "unban", "delete", "rejections", "recheck"};
        // admin[0] is the word "admin", so the sizes below count it: 2 is a command alone, 3 a
        // command with one argument.
        if (o.admin.size() < 2) return fail("admin needs a command: list, ban, unban, delete, rejections, recheck");
        bool known = false;
        for (const char* c : kCommands) known = known || o.admin[1] == c;
        if (!known) return fail("unknown admin command \"" + o.admin[1] + "\" (see --help)");
        const std::string& c = o.admin[1];
        const bool needsOne = c == "ban" || c == "unban" || c == "delete";
        if (needsOne && o.admin.size() != 3) return fail("admin " + c + " needs one install: its id or name");
        if (c == "rejections" && o.admin.size() > 3) return fail("admin rejections takes at most a count");
        // The size test has to come before admin[2] is read. The number is only checked here: n is
        // dropped, and the count stays in admin as text.
        if (c == "rejections" && o.admin.size() == 3 && (!toInt(o.admin[2], n) || n < 1)) {
            return fail("admin rejections: the count must be a number from 1");
        }
        if ((c == "list" || c == "recheck") && o.admin.size() != 2) return fail("admin " + c + " takes no argument");
    }
    return out;
}

}  // namespace zintaro::server
