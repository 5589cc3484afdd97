// The local kits' screens in the player's language: the game's translation of each line, with its numbers
// and names put in, and the English where the language has no text for it.
#include "localisation/kit_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/art.h"
#include "localisation/i18n_dictionary.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/kits/kit_config.h"

namespace {

using engine::presentation::KitLine;
using zintaro::I18NDictionary;

class KitLines : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setEchoToStandardError(false); }
    void TearDown() override {
        engine::device::overrideSystemLanguage("");
        I18NDictionary::dicTranslator.reset();
    }
    // The game's table as the program installs it, in a language of the shipped files.
    static engine::presentation::Table inLanguage(const char* language) {
        engine::device::overrideSystemLanguage(language);
        I18NDictionary::InitXML();
        engine::presentation::Table table;
        table.kitLines = zintaro::kitLineInPlayersLanguage;
        return table;
    }
};

TEST_F(KitLines, EachLanguageGivesItsOwnWordsWithTheNumbersAndNamesPutIn) {
    struct Case {
        const char* language;
        KitLine line;
        const char* first;
        const char* second;
        const char* shown;
    };
    const Case cases[] = {
        {"English", KitLine::Unlocked, "5", "23", "5 of 23 unlocked"},
        {"Spanish", KitLine::Unlocked, "5", "23", "5 de 23 desbloqueados"},
        {"German", KitLine::RewardIn, "2", "", "Belohnung in 2\u2026"},
        {"German", KitLine::SignedInAs, "Ana", "", "Bestenliste \u2014 angemeldet als Ana"},
        {"Spanish", KitLine::AchievementsTitle, "", "", "Logros"},
        {"French", KitLine::ClosesIn, "1", "", "Se ferme dans 1\u2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.shown);
        const engine::presentation::Table table = inLanguage(c.language);
        EXPECT_EQ(engine::presentation::kitLine(table, c.line, c.first, c.second), c.shown);
    }
}

TEST_F(KitLines, WithoutTheGamesWordsTheScreenKeepsItsEnglish) {
    engine::presentation::Table table;
    table.rewardedVideoTitle = "A sponsored video";
    EXPECT_EQ(engine::presentation::kitLine(table, KitLine::Unlocked, "3", "9"), "3 of 9 unlocked")
        << "no look-up at all";
    EXPECT_EQ(engine::presentation::kitLine(table, KitLine::VideoTitle), "A sponsored video");
    // A dictionary without the line (none loaded here) answers nothing: the English stays.
    I18NDictionary::dicTranslator.reset();
    table.kitLines = zintaro::kitLineInPlayersLanguage;
    EXPECT_EQ(engine::presentation::kitLine(table, KitLine::NoScores), "No scores yet: be the first on the board");
}

// The achievements' titles on the local games service's screen, in the player's language, with the
// amounts grouped as that language writes them.
TEST_F(KitLines, AchievementTitlesFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* id;
        const char* shown;
    };
    // The game's configured achievements: the first slot rewards 20 m in a run, the sixth 1,000 m, the
    // tenth 100 m in all, the nineteenth one character unlocked.
    const std::vector<std::string> slots = engine::kits::config::list(engine::kits::config::kAchievements);
    ASSERT_GE(slots.size(), 19u);
    const Case cases[] = {
        {"English", slots[5].c_str(), "Run 1,000 metres"},
        {"German", slots[5].c_str(), "Lauf 1.000 Meter"},
        {"Spanish", slots[9].c_str(), "Corre 100 metros en total"},
        {"Italian", slots[18].c_str(), "Sblocca 1 personaggio"},
        {"German", zintaro::art::kSignInAchievement, "Angemeldet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.shown);
        engine::presentation::Table table = inLanguage(c.language);
        table.achievements = zintaro::art::achievementTitles();
        zintaro::speakPlayersLanguage(table);
        EXPECT_EQ(table.achievements.titleFor(c.id, slots, 0), c.shown);
    }
}

}  // namespace
