// The install-attribution kit as the game calls it.
#pragma once

#include <string>
#include <string_view>

namespace engine::kits {

// The object name under which the kit expects its callback receiver in the scene.
inline constexpr const char* kAttributionReceiverName = "AttributionCallbacks";

class AttributionKit {
public:
    virtual ~AttributionKit() = default;
    virtual void setDevKey(std::string_view key) = 0;
    virtual void setAppId(std::string_view appId) = 0;
    virtual void setIsDebug(bool debug) = 0;
    // Conversion data goes, on a later frame, to the named receiver object's success / failure methods.
    virtual void getConversionData(std::string_view receiverObject, std::string_view successMethod,
                                   std::string_view failureMethod) = 0;
    virtual void trackAppLaunch() = 0;
    virtual void trackEvent(std::string_view name, std::string_view value) = 0;
};

// The kit in use: the local attribution kit unless another is installed (nullptr goes back to it).
AttributionKit& attribution();
void installAttribution(AttributionKit* kit);

}  // namespace engine::kits
