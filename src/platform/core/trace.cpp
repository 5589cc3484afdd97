// Trace output: events as JSON objects, one a line, flushed on demand.
#include "platform/core/trace.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/core/time.h"
#include "platform/core/world_state.h"

namespace engine::trace {

namespace {
// One trace for the program, written by whichever world is not suspended; the lock keeps lines whole.
std::atomic<std::FILE*> out{nullptr};
// Independent of the file: with both on, emit writes each line to both. The buffer beside it is
// guarded by the writing lock, while this flag is atomic so that enabled() can read it without
// locking.
std::atomic<bool> toMemory{false};
std::mutex writing;
std::string memory;
}  // namespace

Event::Event(const char* name) : Json(Json::object()) {
    (*this)["frame"] = time::frameCount();
    (*this)["step"] = time::fixedStepCount();
    (*this)["ev"] = name;
}

bool open(const std::string& path) {
    // Runs before the lock is taken, because close() locks the same non-recursive mutex. It also
    // ends a capture to memory.
    close();
    const std::lock_guard<std::mutex> held(writing);
    if (path == "-") {
        out = stdout;
        return true;
    }
    out = std::fopen(path.c_str(), "w");
    return out != nullptr;
}

void close() {
    const std::lock_guard<std::mutex> held(writing);
    std::FILE* file = out.exchange(nullptr);
    // Standard output belongs to the program, so it is only flushed; a file opened here is closed.
    if (file && file != stdout) std::fclose(file);
    if (file == stdout) std::fflush(stdout);
    toMemory = false;
}

bool enabled() { return !WorldState::current().traceSuspended && (out != nullptr || toMemory); }

bool setSuspended(bool suspended) {
    bool& now = WorldState::current().traceSuspended;
    const bool before = now;
    now = suspended;
    return before;
}

void emit(const Json& event) {
    if (!enabled()) return;
    // Indent -1 keeps the event on one line, and the replace handler turns invalid UTF-8 into
    // U+FFFD instead of throwing. The text is built before locking, so the lock covers only the
    // writing.
    const std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::lock_guard<std::mutex> held(writing);
    if (toMemory) {
        memory += line;
        memory += '\n';
    }
    if (std::FILE* file = out) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    }
}

void flush() {
    const std::lock_guard<std::mutex> held(writing);
    if (std::FILE* file = out) std::fflush(file);
}

int descriptor() {
    std::FILE* file = out;
    return file ? ::fileno(file) : -1;
}

void captureToMemory() {
    const std::lock_guard<std::mutex> held(writing);
    toMemory = true;
    memory.clear();
}

std::string takeCaptured() {
    const std::lock_guard<std::mutex> held(writing);
    std::string s;
    // Swapping leaves the buffer empty while the capture stays on, so the next call returns only
    // later events.
    s.swap(memory);
    return s;
}

}  // namespace engine::trace
