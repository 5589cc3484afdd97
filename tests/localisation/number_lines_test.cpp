// The lines with a number in them (the home menu's record and total, the run's score) in each language:
// Spanish keeps the game's own wording, and a dictionary without the line, or a translation without its
// "{0}", gives that wording rather than a line without its number.
#include "localisation/number_lines.h"

#include <gtest/gtest.h>

#include "localisation/i18n_dictionary.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

namespace {

using zintaro::I18NDictionary;
using zintaro::numberLine;
using zintaro::withNumber;

class NumberLines : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setEchoToStandardError(false); }
    void TearDown() override {
        engine::device::overrideSystemLanguage("");
        I18NDictionary::dicTranslator.reset();
    }
    static void speak(const char* language) {
        engine::device::overrideSystemLanguage(language);
        I18NDictionary::InitXML();
    }
};

TEST_F(NumberLines, EachLanguageSaysTheRecordTheTotalAndTheScoreInItsOwnWords) {
    struct Case {
        const char* language;
        const char* record;
        const char* total;
        const char* score;
    };
    for (const Case c : {Case{"Spanish", "Record: 1234", "Metros totales recorridos: 56789", "17 mts"},
                         Case{"English", "Best: 1234 m", "Total distance: 56789 m", "17 m"},
                         Case{"German", "Rekord: 1234 m", "Gesamtstrecke: 56789 m", "17 m"},
                         Case{"French", "Record : 1234 m", "Distance totale : 56789 m", "17 m"},
                         Case{"Italian", "Record: 1234 m", "Metri totali percorsi: 56789", "17 m"},
                         Case{"Portuguese", "Recorde: 1234 m", "Metros totais percorridos: 56789", "17 m"}}) {
        speak(c.language);
        EXPECT_EQ(withNumber(numberLine("homeRecordText", "?"), 1234), c.record) << c.language;
        EXPECT_EQ(withNumber(numberLine("homeTotalText", "?"), 56789), c.total) << c.language;
        EXPECT_EQ(withNumber(numberLine("runScoreText", "?"), 17), c.score) << c.language;
    }
}

TEST_F(NumberLines, AMissingLineOrOneWithoutItsNumberGivesTheGamesOwnWording) {
    EXPECT_EQ(withNumber(numberLine("homeRecordText", "Record: {0}"), 5), "Record: 5") << "no dictionary yet";
    I18NDictionary::InitServer(nlohmann::json{{"homeRecordText", "Best"}});
    EXPECT_EQ(withNumber(numberLine("homeRecordText", "Record: {0}"), 5), "Record: 5") << "no {0}";
    EXPECT_EQ(withNumber(numberLine("unknownText", "Metros: {0}"), -3), "Metros: -3");
}

}  // namespace
