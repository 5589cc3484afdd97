// Token buckets by key (an address or an install): each holds up to `burst` tokens and gains `rate` a
// second; a request takes one, and when none is left it is told how long to wait.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace zintaro::server {

class RateLimiter {
public:
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}

    // 0 when the request may go ahead; else the whole seconds until a token is there (at least 1).
    int take(const std::string& key, double now);

private:
    struct Bucket {
        double tokens = 0.0;
        double at = 0.0;
    };
    // Forgets buckets that have filled up again, so that the map stays small.
    void prune(double now);

    double rate_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    double lastPrune_ = 0.0;
};

}  // namespace zintaro::server
