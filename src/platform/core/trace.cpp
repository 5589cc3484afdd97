// Trace output: events as JSON objects, one a line, flushed on demand.
#include "platform/core/trace.h"

#include <cstdio>

#include "platform/core/time.h"

namespace engine::trace {

namespace {
std::FILE* out = nullptr;
bool toMemory = false;
bool suspendedNow = false;
std::string memory;
}  // namespace

Event::Event(const char* name) : Json(Json::object()) {
    (*this)["frame"] = time::frameCount();
    (*this)["step"] = time::fixedStepCount();
    (*this)["ev"] = name;
}

bool open(const std::string& path) {
    close();
    if (path == "-") {
        out = stdout;
        return true;
    }
    out = std::fopen(path.c_str(), "w");
    return out != nullptr;
}

void close() {
    if (out && out != stdout) std::fclose(out);
    if (out == stdout) std::fflush(stdout);
    out = nullptr;
    toMemory = false;
}

bool enabled() { return !suspendedNow && (out != nullptr || toMemory); }

bool setSuspended(bool suspended) {
    const bool before = suspendedNow;
    suspendedNow = suspended;
    return before;
}

void emit(const Json& event) {
    if (!enabled()) return;
    const std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (toMemory) {
        memory += line;
        memory += '\n';
    }
    if (out) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
    }
}

void flush() {
    if (out) std::fflush(out);
}

void captureToMemory() {
    toMemory = true;
    memory.clear();
}

std::string takeCaptured() {
    std::string s;
    s.swap(memory);
    return s;
}

}  // namespace engine::trace
