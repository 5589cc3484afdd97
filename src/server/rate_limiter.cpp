// The token buckets of rate_limiter.h.
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace zintaro::server {

// Refills a bucket lazily from the time since its last visit, then takes a token or works out the
// wait. One mutex covers the whole map, and prune relies on take already holding it.
int RateLimiter::take(const std::string& key, double now) {
    std::lock_guard lock(mutex_);
    if (now - lastPrune_ > 60.0) prune(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        b.tokens = std::min(burst_, b.tokens + (now - b.at) * rate_);
        b.at = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    // With rate 0.5 and 0.25 tokens left, 0.75 / 0.5 = 1.5 rounds up to 2 seconds.
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / rate_)));
}

void RateLimiter::prune(double now) {
    lastPrune_ = now;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        // A bucket that would be full by now equals the one try_emplace would create, so dropping
        // it loses nothing.
        if (it->second.tokens + (now - it->second.at) * rate_ >= burst_) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zintaro::server
