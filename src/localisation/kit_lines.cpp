// The translation keys of the local kits' screens' lines and of the achievements' titles.
#include "localisation/kit_lines.h"

#include <vector>

#include "art/art.h"
#include "localisation/i18n_dictionary.h"

namespace zintaro {

namespace {

// Turns the kits' screen lines and achievement slots into dictionary keys and looks those up at
// each call, so a newly loaded dictionary shows from the next lookup on. A lookup that finds no
// text answers an empty string. speakPlayersLanguage puts the three lookups, not their texts, into
// a presentation table.
const char* keyOf(engine::presentation::KitLine line) {
    using engine::presentation::KitLine;
    switch (line) {
        case KitLine::AchievementsTitle: return "achievementsText";
        case KitLine::NoAchievements: return "kitNoAchievementsText";
        case KitLine::Unlocked: return "kitUnlockedText";
        case KitLine::LeaderboardTitle: return "rankingText";
        case KitLine::TopScores: return "kitTopScoresText";
        case KitLine::SignedInAs: return "kitSignedInText";
        case KitLine::NoScores: return "kitNoScoresText";
        case KitLine::RewardIn: return "kitRewardInText";
        case KitLine::RewardEarned: return "kitRewardEarnedText";
        case KitLine::ClosesIn: return "kitClosesInText";
        case KitLine::VideoTitle: return "kitVideoTitleText";
        case KitLine::BreakTitle: return "kitBreakTitleText";
    }
    // The switch has no default, so a compiler can warn of a line left without a key; only a value
    // outside the cases gets here.
    return "";
}

}  // namespace

std::string kitLineInPlayersLanguage(engine::presentation::KitLine line) {
    return I18NDictionary::Get(keyOf(line)).value_or("");
}

std::string achievementSlotInPlayersLanguage(std::size_t slot) {
    const std::vector<art::AchievementSlot> slots = art::achievementSlots();
    // Also covers an empty list, and must come before slots is indexed.
    if (slot >= slots.size()) return {};
    const art::AchievementSlot& s = slots[slot];
    const char* key = "";
    switch (s.kind) {
        case art::AchievementSlot::Kind::RunMetres: key = "kitRunMetresText"; break;
        case art::AchievementSlot::Kind::TotalMetres: key = "kitRunTotalText"; break;
        case art::AchievementSlot::Kind::Characters:
            key = s.amount == 1 ? "kitUnlockOneText" : "kitUnlockManyText";
            break;
    }
    std::string title = I18NDictionary::Get(key).value_or("");
    const std::size_t at = title.find("{0}");
    // Every title needs its "{0}", the one for an amount of 1 too: without it, or without a
    // translation, the answer is empty.
    if (at == std::string::npos) return {};
    // 3 is the length of "{0}", and only the first one is replaced. The separator is the
    // language's own, or a comma when the dictionary has none.
    title.replace(at, 3, art::groupedDigits(s.amount, I18NDictionary::Get("kitThousandsText").value_or(",")));
    return title;
}

std::string achievementNameInPlayersLanguage(std::string_view id) {
    if (id != art::kSignInAchievement) return {};
    return I18NDictionary::Get("kitSignedInTitleText").value_or("");
}

void speakPlayersLanguage(engine::presentation::Table& table) {
    table.kitLines = kitLineInPlayersLanguage;
    table.achievements.translatedBySlot = achievementSlotInPlayersLanguage;
    table.achievements.translatedByName = achievementNameInPlayersLanguage;
}

}  // namespace zintaro
