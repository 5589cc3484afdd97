// The headless game as a process the test talks to while it runs: script lines on its standard input,
// the trace read back from its standard output.
#pragma once

#include <sys/types.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zintaro::server::testing {

class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the game headless with `--script - --trace -` and these options.
    bool start(const std::vector<std::string>& options);
    // Script lines, each ending in a newline.
    void send(const std::string& lines);
    // Asks for a dump every few frames until `holds` is true of it or `seconds` pass: the last dump.
    nlohmann::json dumpUntil(const std::function<bool(const nlohmann::json&)>& holds, double seconds);
    // Quits the game and waits for it: its exit status.
    int quit();
    // SIGKILL and wait: nothing of the game's own ending runs.
    void kill();
    // Every trace line read so far.
    const std::string& trace() const { return trace_; }

private:
    // The next dump record, or null when none comes within `seconds`.
    nlohmann::json nextDump(double seconds);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string pending_;
    std::string trace_;
};

// The fields of a component on an object of a dump, or null.
nlohmann::json componentOf(const nlohmann::json& dump, const std::string& object, const std::string& type);

}  // namespace zintaro::server::testing
