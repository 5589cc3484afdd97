// The achievements' thresholds, in the order of the configured slots: nine for the metres of one run,
// nine for the metres of all runs, four for the characters unlocked; and the one of every sign-in.
#pragma once

#include <array>

namespace zintaro::achievements {

inline constexpr std::array<int, 9> kRunMetres{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
inline constexpr std::array<int, 9> kTotalMetres{100, 200, 500, 1000, 5000, 10000, 20000, 50000, 100000};
inline constexpr std::array<int, 4> kCharacters{1, 3, 5, 10};

// The 1-based slot each list begins at.
inline constexpr int kFirstRunMetresSlot = 1;
inline constexpr int kFirstTotalMetresSlot = kFirstRunMetresSlot + static_cast<int>(kRunMetres.size());
inline constexpr int kFirstCharactersSlot = kFirstTotalMetresSlot + static_cast<int>(kTotalMetres.size());

// The name the game reports its sign-in achievement under.
inline constexpr const char* kSignInAchievement = "Achievement01";

}  // namespace zintaro::achievements
