// The translation keys of the local kits' screens' lines.
#include "localisation/kit_lines.h"

#include "localisation/i18n_dictionary.h"

namespace zintaro {

namespace {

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
    return "";
}

}  // namespace

std::string kitLineInPlayersLanguage(engine::presentation::KitLine line) {
    return I18NDictionary::Get(keyOf(line)).value_or("");
}

}  // namespace zintaro
