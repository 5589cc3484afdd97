// The game program: command line, then the runner.
#include "app/game_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "platform/core/start_times.h"

namespace zintaro::app {

// Goes from arguments to exit status: parseOptions checks the words, and a Runner is built only
// for a good line without help or version.
int gameMain(int argc, char** argv) {
    engine::start_times::mark("main");
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseOptions(args);
    // Tested before help, so --help beside a bad option still prints the error.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zintaro: %s (see --help)\n", parsed.error.c_str());
        return kExitBadInput;
    }
    if (parsed.options.help) {
        std::fputs(usageText(), stdout);
        return kExitOk;
    }
    if (parsed.options.version) {
        std::printf("zintaro %s\n", ZINTARO_VERSION);
        return kExitOk;
    }
    Runner runner(parsed.options);
    return runner.run();
}

}  // namespace zintaro::app
