// The ad-mediation kit as the game calls it: an agent (which may be absent) told of pauses and resumes.
#pragma once

#include <string_view>

namespace engine::kits {

// The object name under which the kit expects its event receiver in the scene.
inline constexpr const char* kMediationEventReceiverName = "MediationEvents";

class MediationAgent {
public:
    virtual ~MediationAgent() = default;
    virtual void start() = 0;
    virtual void prepareRewardedVideo(std::string_view appKey, std::string_view userId) = 0;
    virtual void onPause() = 0;
    virtual void onResume() = 0;
};

class MediationKit {
public:
    virtual ~MediationKit() = default;
    // Null when the kit offers no agent on this device.
    virtual MediationAgent* agent() = 0;
};

// The kit in use: the local mediation kit unless another is installed (nullptr goes back to it).
MediationKit& mediation();
void installMediation(MediationKit* kit);

}  // namespace engine::kits
