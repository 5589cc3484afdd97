// The social-network kit as the game calls it.
#pragma once

#include <functional>

namespace engine::kits {

class SocialKit {
public:
    virtual ~SocialKit() = default;
    virtual bool isInitialized() const = 0;
    // Completes on a later frame, then calls onInitComplete on the main thread.
    virtual void init(std::function<void()> onInitComplete) = 0;
    virtual void activateApp() = 0;
};

// The kit in use: the local social kit unless another is installed (nullptr goes back to it).
SocialKit& social();
void installSocial(SocialKit* kit);

}  // namespace engine::kits
