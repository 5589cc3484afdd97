// Tells the attribution kit who we are, asks for conversion data and reports the launch.
#include "services/attribution_start.h"

#include "platform/kits/attribution_kit.h"
#include "platform/kits/kit_config.h"

namespace zintaro {

namespace kits = engine::kits;

namespace {
void setKeyAndId() {
    kits::AttributionKit& kit = kits::attribution();
    kit.setDevKey(kits::config::text(kits::config::kAttributionDevKey));
    kit.setAppId(kits::config::text(kits::config::kAttributionAppId));
}
}  // namespace

void AttributionStart::onStart() {
    engine::scene::keepAcrossLoads(object());
    setKeyAndId();
    kits::AttributionKit& kit = kits::attribution();
    kit.setIsDebug(true);
    kit.getConversionData(kits::kAttributionReceiverName, "didReceiveConversionData",
                          "didReceiveConversionDataWithError");
    kit.trackAppLaunch();
}

void StartUp::onStart() { setKeyAndId(); }

}  // namespace zintaro
