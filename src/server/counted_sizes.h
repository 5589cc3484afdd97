// Board sizes, each counted at most once in ten seconds: a count walks the whole board, and a page of
// it only needs to know roughly how far it goes.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace zintaro::server {

class CountedSizes {
public:
    static constexpr double kSeconds = 10.0;

    // The size under `key`, counted anew with count() when the last count is older than kSeconds.
    template <class Count>
    std::int64_t get(const std::string& key, Count&& count) {
        const auto now = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(mutex_);
            const auto it = sizes_.find(key);
            if (it != sizes_.end() && std::chrono::duration<double>(now - it->second.at).count() < kSeconds)
                return it->second.size;
        }
        const std::int64_t size = count();
        std::lock_guard lock(mutex_);
        sizes_[key] = {size, now};
        return size;
    }

private:
    struct Size {
        std::int64_t size;
        std::chrono::steady_clock::time_point at;
    };
    std::mutex mutex_;
    std::map<std::string, Size> sizes_;
};

}  // namespace zintaro::server
