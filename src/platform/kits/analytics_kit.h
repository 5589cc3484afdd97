// The analytics kit as the game calls it.
#pragma once

namespace engine::kits {

class AnalyticsKit {
public:
    virtual ~AnalyticsKit() = default;
    // Starts the kit with its own settings.
    virtual void initialize() = 0;
    virtual bool isInitialized() const = 0;
};

// The kit in use: the local analytics kit unless another is installed (nullptr goes back to it).
AnalyticsKit& analytics();
void installAnalytics(AnalyticsKit* kit);

}  // namespace engine::kits
