// The service's own counters for /metrics, written in Prometheus' text format: requests and their
// latencies by route, verifications and rejections by reason, and what the queue holds.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace zintaro::server {

class Metrics {
public:
    static constexpr std::array<double, 10> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1.0, 5.0};

    void request(const std::string& route, int status, double seconds);
    void verification(const std::string& verdict, double seconds, double now);
    void inFlight(int change) { inFlight_ += change; }

    // The figures kept here, then the queue's as given.
    std::string text(std::int64_t queueDepth, double oldestJobAge, double now);

private:
    struct Histogram {
        std::array<std::uint64_t, kBuckets.size()> counts{};
        std::uint64_t count = 0;
        double sum = 0.0;
    };
    std::mutex mutex_;
    std::map<std::string, Histogram> latency_;                     // by route
    std::map<std::pair<std::string, int>, std::uint64_t> status_;  // by route and status
    std::map<std::string, std::uint64_t> verdicts_;
    Histogram verifySeconds_;
    // Verifications finished in each of the last 60 seconds (by the second they count for).
    std::array<std::uint64_t, 60> perSecond_{};
    std::array<std::int64_t, 60> secondOf_{};
    std::atomic<int> inFlight_{0};
};

}  // namespace zintaro::server
