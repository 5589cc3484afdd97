// The attribution kit's callback receiver: keeps and records what the kit delivers.
#include "platform/kits/attribution_receiver.h"

#include "platform/core/log.h"
#include "platform/kits/kit_support.h"

namespace engine::kits {

// Sorts each delivery by its method name: either known name overwrites its own field and adds a
// call record, so an error leaves earlier conversion data in place, while an unknown name only
// logs a warning and changes neither field.
void AttributionReceiver::receive(std::string_view method, std::string_view data) {
    if (method == "didReceiveConversionData") {
        lastConversionData = std::string(data);
        recordCall("attribution", "conversion_data_received", {std::string(data)});
    } else if (method == "didReceiveConversionDataWithError") {
        lastError = std::string(data);
        recordCall("attribution", "conversion_data_error", {std::string(data)});
    } else {
        log::warning("kits: the attribution receiver has no method \"" + std::string(method) + "\"");
    }
}

void AttributionReceiver::listFields(Fields& f) const {
    f.add("lastConversionData", lastConversionData);
    f.add("lastError", lastError);
}

}  // namespace engine::kits
