// The local games service's titles for the game's 22 achievement slots and its sign-in achievement.
#include <gtest/gtest.h>

#include "art/art.h"

namespace {

// Builds the ids slot0 to slot21 and looks up titles for the sign-in id and a sample of slots. An
// id that is neither named nor in the list gets a numbered title from the third argument plus one,
// so 2 gives "Achievement 3".
TEST(GameAchievementTitles, EverySlotIsNamedAfterWhatItRewards) {
    const engine::presentation::AchievementTitles titles = zintaro::art::achievementTitles();
    std::vector<std::string> slots;
    for (int i = 0; i < 22; ++i) slots.push_back("slot" + std::to_string(i));
    struct Case {
        const char* id;
        const char* title;
    };
    for (const Case c :
         {Case{"Achievement01", "Signed in"}, Case{"slot0", "Run 20 metres"}, Case{"slot8", "Run 10,000 metres"},
          Case{"slot9", "Run 100 metres in total"}, Case{"slot17", "Run 100,000 metres in total"},
          Case{"slot18", "Unlock 1 character"}, Case{"slot21", "Unlock 10 characters"}})
        EXPECT_EQ(titles.titleFor(c.id, slots, 0), c.title) << c.id;
    EXPECT_EQ(titles.titleFor("unknown", slots, 2), "Achievement 3");
}

}  // namespace
