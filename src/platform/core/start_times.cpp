// The start marks: one clock read when the program is loaded, one line per mark when switched on.
#include "platform/core/start_times.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::start_times {

namespace {

const std::chrono::steady_clock::time_point loaded = std::chrono::steady_clock::now();

// The resident set in MB from /proc/self/statm (Linux); 0 where there is none.
double residentMegabytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0.0;
    unsigned long long pages = 0, resident = 0;
    const bool read = std::fscanf(statm, "%llu %llu", &pages, &resident) == 2;
    std::fclose(statm);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return read && pageSize > 0 ? static_cast<double>(resident) * static_cast<double>(pageSize) / (1024.0 * 1024.0)
                                : 0.0;
}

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
    const auto wall =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    const long long micros = static_cast<long long>(wall.count());
    std::fprintf(stderr, "start: %.*s %.1f ms, %.1f MB (at %lld.%06lld)\n", static_cast<int>(what.size()), what.data(),
                 ms, residentMegabytes(), micros / 1000000, micros % 1000000);
}

}  // namespace engine::start_times
