// Log lines fan out to standard error, the trace and any active capture.
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/core/trace.h"

namespace engine::log {

namespace {
// Atomic because write() reads it without taking the capturing lock, while another thread may be
// switching the echo.
std::atomic<bool> echo{true};
// Captures hear the lines of every thread; the lock keeps their lists whole.
std::mutex capturing;
// Newest capture, the head of a chain linked through previous_; null while no capture exists. Read
// and changed only with capturing held.
Capture* capture = nullptr;
}  // namespace

const char* levelName(Level level) {
    switch (level) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}

void write(Level level, std::string_view text) {
    // A string_view need not end in a null character, so the length goes in as the precision,
    // which printf takes as an int.
    if (echo) { std::fprintf(stderr, "%s: %.*s\n", levelName(level), static_cast<int>(text.size()), text.data()); }
    if (trace::enabled()) {
        trace::Event ev("log");
        ev["level"] = levelName(level);
        ev["text"] = std::string(text);
        trace::emit(ev);
    }
    const std::lock_guard<std::mutex> held(capturing);
    // Walks from the innermost capture outwards and gives each its own copy, so an outer capture
    // also holds the lines written while a nested one was alive.
    for (Capture* c = capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
}

void info(std::string_view text) { write(Level::Info, text); }
void warning(std::string_view text) { write(Level::Warning, text); }
void error(std::string_view text) { write(Level::Error, text); }
void setEchoToStandardError(bool on) { echo = on; }

Capture::Capture() {
    const std::lock_guard<std::mutex> held(capturing);
    previous_ = capture;
    capture = this;
}
Capture::~Capture() {
    // Captures end in reverse order of creation.
    const std::lock_guard<std::mutex> held(capturing);
    capture = previous_;
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

bool Capture::contains(Level level, std::string_view text) const {
    for (const Line& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

// Compares whole lines, not parts: "load" does not count a line "load failed".
int Capture::count(std::string_view text) const {
    int n = 0;
    for (const Line& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine::log
