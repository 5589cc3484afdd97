// The service's clock: seconds since 1970 (UTC), and the day and week a moment falls in.
#pragma once

#include <string>

namespace zintaro::server {

class Clock {
public:
    // The offset moves the clock ahead (the tests use it to play a run's length without waiting it).
    explicit Clock(double offsetSeconds = 0.0) : offset_(offsetSeconds) {}
    double now() const;

private:
    double offset_;
};

// "2027-01-03": the UTC day of the moment.
std::string dayOf(double seconds);
// "2026-W53": the ISO week of the moment (weeks begin on Monday, UTC).
std::string weekOf(double seconds);
// "2027-01-03T22:49:29Z".
std::string timeText(double seconds);

}  // namespace zintaro::server
