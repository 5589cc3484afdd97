// Fuzz target: the kits' configuration file, and the form checks on raw values.
#include "fuzz_files.h"
#include "platform/kits/kit_config.h"
#include "platform/storage/resources.h"

namespace config = engine::kits::config;

// Each input is written as services.json under a scratch assets folder, which has to be set and
// filled before reload reads it. No result is compared, so a run fails only by crashing or by a
// sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path assets = fuzz::scratch() / "assets";
    engine::resources::setAssetsDirectory(assets);
    fuzz::writeFile(assets / "config" / "services.json", fuzz::asText(data, size));
    config::reload();
    for (const char* key :
         {config::kAttributionDevKey, config::kAttributionAppId, config::kAdsAppId, config::kAdsRewardedUnitId,
          config::kAdsInterstitialUnitId, config::kMediationAppKey, config::kAchievements, config::kOtherAchievements,
          config::kLeaderboards, config::kShareMicroblogIntent, config::kShareFeedDialog, config::kShareSocialAppId,
          config::kShareSite, config::kSharePicture, config::kShareSocialHome}) {
        config::list(key);
        // The same bytes also go in as one raw value, so the form checks meet them whatever the
        // file reader made of them.
        config::hasExpectedForm(key, {std::string(fuzz::asText(data, size))});
    }
    return 0;
}
