// Reading the local kits' behaviour switches from the stored settings.
#include "platform/kits/kit_switches.h"

#include <algorithm>

#include "platform/storage/settings.h"

namespace engine::kits {

namespace {
// Turns stored integers into one Switches value, where 0 means the default for frames and seconds.
// Any negative frame count becomes -1, so -5 reads as -1, while negative seconds fall back to the
// default.
int framesOr(const char* key, int fallback) {
    const int v = settings::getInt(key);
    if (v == 0) return fallback;
    return v < 0 ? -1 : v;
}
double secondsOr(const char* key, double fallback) {
    const int v = settings::getInt(key);
    return v > 0 ? static_cast<double>(v) : fallback;
}
}  // namespace

Switches readSwitches() {
    Switches s;
    s.refuseSignIn = settings::getInt("kit.games.refuseSignIn") != 0;
    // framesOr can return -1, but this delay has no "never", so a negative setting is raised to 1.
    // The attribution delay does the same; the ad-load and social delays keep their -1.
    s.gamesDelayFrames = std::max(1, framesOr("kit.games.delayFrames", 1));
    s.adsFailLoad = settings::getInt("kit.ads.failLoad") != 0;
    s.adsFailShow = settings::getInt("kit.ads.failShow") != 0;
    s.adsLoadDelayFrames = framesOr("kit.ads.loadDelayFrames", 1);
    s.videoSeconds = secondsOr("kit.ads.videoSeconds", 3.0);
    s.interstitialSeconds = secondsOr("kit.ads.interstitialSeconds", 2.0);
    s.socialInitDelayFrames = framesOr("kit.social.initDelayFrames", 1);
    s.attributionDelayFrames = std::max(1, framesOr("kit.attribution.delayFrames", 1));
    s.mediationNoAgent = settings::getInt("kit.mediation.noAgent") != 0;
    s.premium = settings::getInt("kit.premium") != 0;
    return s;
}

}  // namespace engine::kits
