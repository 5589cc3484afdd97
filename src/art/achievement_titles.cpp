// Readable titles for the achievements on the local games service's screen, named after what each
// slot rewards: single-run distance, total distance, characters unlocked; and the sign-in achievement.
#include "art/art.h"
#include "common/achievements.h"

namespace zintaro::art {

std::string groupedDigits(int value, std::string_view separator) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::vector<AchievementSlot> achievementSlots() {
    std::vector<AchievementSlot> slots;
    for (int metres : achievements::kRunMetres) slots.push_back({AchievementSlot::Kind::RunMetres, metres});
    for (int metres : achievements::kTotalMetres) slots.push_back({AchievementSlot::Kind::TotalMetres, metres});
    for (int n : achievements::kCharacters) slots.push_back({AchievementSlot::Kind::Characters, n});
    return slots;
}

engine::presentation::AchievementTitles achievementTitles() {
    engine::presentation::AchievementTitles titles;
    // The achievement the game reports after every sign-in, by the name it reports it under.
    titles.byName.emplace_back(kSignInAchievement, "Signed in");
    for (const AchievementSlot& slot : achievementSlots()) {
        const std::string amount = groupedDigits(slot.amount, ",");
        switch (slot.kind) {
            case AchievementSlot::Kind::RunMetres: titles.bySlot.push_back("Run " + amount + " metres"); break;
            case AchievementSlot::Kind::TotalMetres:
                titles.bySlot.push_back("Run " + amount + " metres in total");
                break;
            case AchievementSlot::Kind::Characters:
                titles.bySlot.push_back("Unlock " + amount + (slot.amount == 1 ? " character" : " characters"));
                break;
        }
    }
    return titles;
}

}  // namespace zintaro::art
