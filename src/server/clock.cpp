// The wall clock in seconds, and the UTC day, ISO week and time texts the boards and answers use.
#include "server/clock.h"

#include <chrono>
#include <ctime>

namespace zintaro::server {

namespace {

std::string format(double seconds, const char* pattern) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &parts);
    return std::string(buffer, n);
}

}  // namespace

double Clock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() + offset_;
}

std::string dayOf(double seconds) { return format(seconds, "%Y-%m-%d"); }
std::string weekOf(double seconds) { return format(seconds, "%G-W%V"); }
std::string timeText(double seconds) { return format(seconds, "%Y-%m-%dT%H:%M:%SZ"); }

}  // namespace zintaro::server
