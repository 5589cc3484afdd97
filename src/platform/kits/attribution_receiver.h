// The attribution kit's own callback receiver: the object that conversion data is delivered to.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace engine::kits {

// Put on an object named kAttributionReceiverName. The game does nothing with conversion data; the
// receiver keeps the last delivery for dumps and records it.
class AttributionReceiver : public ComponentOf<AttributionReceiver> {
public:
    static constexpr const char* kTypeName = "AttributionReceiver";

    std::string lastConversionData;
    std::string lastError;

    // Called by the kit with the method name the game asked for.
    void receive(std::string_view method, std::string_view data);

    void listFields(Fields& f) const override;
};

}  // namespace engine::kits
