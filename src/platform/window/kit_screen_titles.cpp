// Achievement titles from the slots' thresholds: single-run distance, total distance, characters unlocked.
#include "platform/window/kit_screen_titles.h"

#include <algorithm>
#include <array>

namespace engine::kit_overlay {

namespace {

// Turns an achievement's place in the configured list into a title by reading these three tables
// as if laid end to end: slots 0 to 8, 9 to 17, then 18 to 21. The list must keep that order, and
// resizing a table shifts every slot after it. The sign-in name is matched before any slot.
constexpr std::array<int, 9> kRunMetres{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
constexpr std::array<int, 9> kTotalMetres{100, 200, 500, 1000, 5000, 10000, 20000, 50000, 100000};
constexpr std::array<int, 4> kCharacters{1, 3, 5, 10};
// The achievement the game reports after every sign-in, by the name it reports it under.
constexpr std::string_view kSignInAchievement = "Achievement01";

}  // namespace

std::string groupedDigits(std::int64_t value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string grouped = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 12345 gets its comma at i = 2, with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string achievementTitle(std::string_view id, const std::vector<std::string>& slotIds, std::size_t position) {
    if (id == kSignInAchievement) return "Signed in";
    const auto found = std::find(slotIds.begin(), slotIds.end(), id);
    if (found != slotIds.end()) {
        std::size_t slot = static_cast<std::size_t>(found - slotIds.begin());
        if (slot < kRunMetres.size()) return "Run " + groupedDigits(kRunMetres[slot]) + " metres";
        // Rebases onto the next table: slot 10 becomes 1, 200 metres in total.
        slot -= kRunMetres.size();
        if (slot < kTotalMetres.size()) return "Run " + groupedDigits(kTotalMetres[slot]) + " metres in total";
        slot -= kTotalMetres.size();
        if (slot < kCharacters.size()) {
            const int n = kCharacters[slot];
            return "Unlock " + std::to_string(n) + (n == 1 ? " character" : " characters");
        }
    }
    // Also reached by slots past 21.
    return "Achievement " + std::to_string(position + 1);
}

}  // namespace engine::kit_overlay
