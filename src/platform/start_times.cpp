// The start marks: one clock read when the program is loaded, one line per mark when switched on.
#include "platform/start_times.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::start_times {

namespace {

const std::chrono::steady_clock::time_point loaded = std::chrono::steady_clock::now();

bool readSwitch() {
    const char* value = std::getenv("ZINTARO_START_TIMES");
    return value && std::string_view(value) == "1";
}

}  // namespace

bool enabled() {
    static const bool on = readSwitch();
    return on;
}

void mark(std::string_view what) {
    if (!enabled()) return;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loaded).count();
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    const long long micros = static_cast<long long>(wall.count());
    std::fprintf(stderr, "start: %.*s %.1f ms (at %lld.%06lld)\n", static_cast<int>(what.size()), what.data(), ms,
                 micros / 1000000, micros % 1000000);
}

}  // namespace engine::start_times
