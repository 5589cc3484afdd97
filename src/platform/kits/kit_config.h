// The kits' keys, identifiers and share addresses: one file under assets/, overridable, never logged.
//
// The values live in assets/config/services.json (resource "config/services"), grouped by kit:
//   attribution.dev_key        22 letters and digits
//   attribution.app_id         the application's package name, reverse-domain ("com.example.game")
//   ads.app_id                 "ca-app-pub-" 16 digits "~" 10 digits
//   ads.rewarded_unit_id       "ca-app-pub-" 16 digits "/" 10 digits
//   ads.interstitial_unit_id   as above
//   mediation.app_key          8 hexadecimal characters
//   games.achievements         22 identifiers of 18 characters sharing their first 16 (slot order)
//   games.other_achievements   further achievements registered with the service, by the names the game reports
//   games.leaderboards         leaderboards registered with the service, by the names the game reports
//   share.microblog_intent     http(s) address ending in "intent/tweet"
//   share.feed_dialog          http(s) address ending in "dialog/feed"
//   share.social_app_id        decimal digits
//   share.site, share.picture, share.social_home   http(s) addresses
//
// An environment variable overrides a value: ZINTARO_ and the key in capitals with "." as "_"
// (ZINTARO_ATTRIBUTION_DEV_KEY); a list is given comma-separated. setOverride() (for a command-line
// option) wins over both. A value that does not have its key's form is refused with a warning that
// names the key only: the value is never written to the log or the trace.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::kits::config {

inline constexpr const char* kAttributionDevKey = "attribution.dev_key";
inline constexpr const char* kAttributionAppId = "attribution.app_id";
inline constexpr const char* kAdsAppId = "ads.app_id";
inline constexpr const char* kAdsRewardedUnitId = "ads.rewarded_unit_id";
inline constexpr const char* kAdsInterstitialUnitId = "ads.interstitial_unit_id";
inline constexpr const char* kMediationAppKey = "mediation.app_key";
inline constexpr const char* kAchievements = "games.achievements";
inline constexpr const char* kOtherAchievements = "games.other_achievements";
inline constexpr const char* kLeaderboards = "games.leaderboards";
inline constexpr const char* kShareMicroblogIntent = "share.microblog_intent";
inline constexpr const char* kShareFeedDialog = "share.feed_dialog";
inline constexpr const char* kShareSocialAppId = "share.social_app_id";
inline constexpr const char* kShareSite = "share.site";
inline constexpr const char* kSharePicture = "share.picture";
inline constexpr const char* kShareSocialHome = "share.social_home";

// A text value; empty when absent.
std::string text(std::string_view key);
// A list value; a text value reads as a list of one.
std::vector<std::string> list(std::string_view key);

// Wins over the file and the environment (lists comma-separated). Refused when not of the key's form.
bool setOverride(std::string_view key, std::string_view value);
void clearOverrides();
// Reads the file and the environment again (tests; a changed environment).
void reload();

// Whether a value has the form its key asks for (keys without a rule accept anything).
bool hasExpectedForm(std::string_view key, const std::vector<std::string>& value);

// Every configured text value, for checks that none of them leaks into a log or a trace.
std::vector<std::string> secretValues();

}  // namespace engine::kits::config
