// Talking to a running headless game through pipes.
#include "game_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/piped_program.h"

namespace zintaro::server::testing {

// Cleans up after a test that left early. After quit() or kill() pid_ is -1 and the first block is
// skipped; that guard matters, because signalling pid -1 would reach every process the user may
// signal.
GameProcess::~GameProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // quit() has already closed this end and set it to -1. Closing the old number again could hit
    // a descriptor since given to something else.
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
}

// Call it once for each object: it overwrites the pid and both pipe ends.
bool GameProcess::start(const std::vector<std::string>& options) {
    std::vector<std::string> args = {ZINTARO_PROGRAM, "--headless", "--script", "-", "--trace", "-"};
    args.insert(args.end(), options.begin(), options.end());
    const zintaro::testing::PipedProgram game = zintaro::testing::startPiped(args, false);
    pid_ = game.pid;
    in_ = game.toProgram;
    out_ = game.fromProgram;
    // Writing to a game that has died would otherwise end the test program with SIGPIPE. Ignored,
    // the write fails and send() returns. The setting holds for the whole process.
    signal(SIGPIPE, SIG_IGN);
    return pid_ > 0;
}

// A pipe may take only part of the text, so the loop goes on from what was written. A failed write
// is not reported; the caller notices when no dump comes.
void GameProcess::send(const std::string& lines) {
    std::size_t done = 0;
    while (done < lines.size()) {
        const ssize_t n = write(in_, lines.data() + done, lines.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

nlohmann::json GameProcess::nextDump(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
        // A read can bring several lines or half of one. With "a\nb" pending, "a" is handled and
        // "b" waits for its newline.
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            // Kept before the filter below, so trace() also holds the lines that are not dumps.
            trace_ += line + "\n";
            if (line.find("\"ev\":\"dump\"") == std::string::npos) continue;
            // With exceptions off, a broken line parses to a discarded value, which is not an
            // object, and is skipped.
            const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object()) return record;
        }
        // Worked out anew each turn, so a steady flow of other lines cannot push the deadline
        // back.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) return nullptr;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) return nullptr;
        char buffer[65536];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        // Zero is the end of the game's output. The caller gets the same null as for a timeout.
        if (n <= 0) return nullptr;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

// The last dump comes back even if the condition never held, so callers must test it again. A dump
// asked for earlier through send() is read first.
nlohmann::json GameProcess::dumpUntil(const std::function<bool(const nlohmann::json&)>& holds, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    nlohmann::json last;
    while (std::chrono::steady_clock::now() < until) {
        send("wait 5\ndump\n");
        last = nextDump(5.0);
        if (last.is_null()) return last;  // the game ended or stopped answering
        if (holds(last)) return last;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return last;
}

// The output is drained before waiting, since a game blocked on a full pipe would never exit. The
// result is its exit status, or -1 if a signal ended it.
int GameProcess::quit() {
    send("quit\n");
    close(in_);
    in_ = -1;
    // What is left of the trace.
    while (!nextDump(1.0).is_null()) {}
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The pipes stay open for the destructor to close.
void GameProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// An object with the right name but without the component is passed over, and the search goes on
// to the next.
nlohmann::json componentOf(const nlohmann::json& dump, const std::string& object, const std::string& type) {
    if (!dump.is_object()) return nullptr;
    for (const auto& o : dump.value("objects", nlohmann::json::array()))
        if (o.value("name", "") == object && o.contains("components") && o["components"].contains(type))
            return o["components"][type];
    return nullptr;
}

}  // namespace zintaro::server::testing
