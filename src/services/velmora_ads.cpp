// The advertising component (to be completed with the advertising kit).
#include "services/velmora_ads.h"

namespace zintaro {

void VelmoraAds::VerVideo(const std::string& zone) {
    zonaVideo = zone;
    engine::log::info("Rewarded ad is not ready yet");
}

void VelmoraAds::listFields(engine::Fields& f) const { f.add("zonaVideo", zonaVideo); }

}  // namespace zintaro
