// Readable titles for the achievements on the local games service's screen, named after what each
// slot rewards: single-run distance, total distance, characters unlocked; and the sign-in achievement.
#include <array>

#include "art/art.h"

namespace zintaro::art {

namespace {

constexpr std::array<int, 9> kRunMetres{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
constexpr std::array<int, 9> kTotalMetres{100, 200, 500, 1000, 5000, 10000, 20000, 50000, 100000};
constexpr std::array<int, 4> kCharacters{1, 3, 5, 10};

// 12345 as "12,345".
std::string grouped(int value) {
    const std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

engine::presentation::AchievementTitles achievementTitles() {
    engine::presentation::AchievementTitles titles;
    // The achievement the game reports after every sign-in, by the name it reports it under.
    titles.byName.emplace_back("Achievement01", "Signed in");
    for (int metres : kRunMetres) titles.bySlot.push_back("Run " + grouped(metres) + " metres");
    for (int metres : kTotalMetres) titles.bySlot.push_back("Run " + grouped(metres) + " metres in total");
    for (int n : kCharacters) titles.bySlot.push_back("Unlock " + std::to_string(n) + (n == 1 ? " character" : " characters"));
    return titles;
}

}  // namespace zintaro::art
