// The translated label: key or object name, missing keys, empty texts, and the game's own language files.
#include <gtest/gtest.h>

#include <string>

#include "characters/temporary_assets.h"
#include "localisation/i18n.h"
#include "localisation/i18n_dictionary.h"
#include "platform/engine.h"

using namespace engine;
using zintaro::I18N;
using zintaro::I18NDictionary;

namespace {

// Places labels in a world, fills the shared dictionary and runs a frame, after which each label
// should show its translation. Most tests fill the dictionary from JSON through InitServer; the
// last one loads the game's own language files through InitXML. The dictionary must be filled
// before the frame that sets the label, since a label is set once and keeps its text. As the
// dictionary is static, it is reset around each test.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        I18NDictionary::dicTranslator.reset();
    }
    void TearDown() override {
        device::overrideSystemLanguage("");
        I18NDictionary::dicTranslator.reset();
    }
    // A label object as the scenes place them: a Label with its I18N beside it.
    Label& label(const std::string& objectName, const std::string& key) {
        GameObject& o = world.create(objectName);
        Label& l = o.add<Label>();
        // A text that no test expects, so a label left untouched shows up as a failure.
        l.text = "designer text";
        // An empty key makes the label look itself up under its object's name.
        o.add<I18N>().key = key;
        return l;
    }
    World world;
};

TEST_F(LabelTest, ShowsTheTranslationOfItsKeyOrOfItsObjectsName) {
    I18NDictionary::InitServer(nlohmann::json{{"bestText", "Mejor"}, {"unlockedText", "Desbloqueado"}, {"empty", ""}});
    Label& byKey = label("Record", "bestText");
    Label& byName = label("unlockedText", "");
    Label& emptied = label("Whatever", "empty");
    // The capture starts after the dictionary is filled, so it sees just what the frame logs;
    // found keys must log nothing, even with an empty text.
    log::Capture capture;
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(byKey.text, "Mejor");
    EXPECT_EQ(byName.text, "Desbloqueado");
    EXPECT_EQ(byName.text, I18NDictionary::Get("unlockedText"));
    // An empty translation empties the label rather than showing the fallback.
    EXPECT_EQ(emptied.text, "");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LabelTest, MissingKeyShowsTheKeyAndWarns) {
    I18NDictionary::InitServer(nlohmann::json{{"bestText", "Best"}});
    // The dictionary has "bestText"; the capital B is enough to miss it.
    Label& wrongCase = label("Record", "BestText");
    Label& byName = label("gameOverText", "");
    log::Capture capture;
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(wrongCase.text, "TranslationKey: BestText");
    EXPECT_EQ(byName.text, "TranslationKey: gameOverText");
    EXPECT_TRUE(capture.contains(log::Level::Warning, "Can't obtain translation: BestText"));
    EXPECT_TRUE(capture.contains(log::Level::Warning, "Can't obtain translation: gameOverText"));
    // One warning for each of the two labels, and no other line.
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(LabelTest, LabelBeforeAnyLoadShowsItsKey) {
    Label& l = label("Record", "bestText");
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(l.text, "TranslationKey: bestText");
}

TEST_F(LabelTest, LabelIsSetOnceAndALaterLoadDoesNotReachIt) {
    I18NDictionary::InitServer(nlohmann::json{{"bestText", "Best"}});
    Label& l = label("Record", "bestText");
    world.runFrame(1.0 / 60.0);
    // The dictionary now answers "Mejor", but the label was set in the first frame and is not
    // looked up again.
    I18NDictionary::InitServer(nlohmann::json{{"bestText", "Mejor"}});
    world.runFrame(1.0 / 60.0);
    EXPECT_EQ(l.text, "Best");
}

TEST_F(LabelTest, GameFilesGiveSpanishLabelsAndCatalanFallsBackToEnglish) {
    struct Case {
        const char* language;
        const char* continueText;
        const char* playAgainText;
        bool fallback;
    };
    const Case cases[] = {
        {"Spanish", "¿Continuar?", "Jugar otra vez", false},
        {"Catalan", "Continue?", "Play again", true},
        {"English", "Continue?", "Play again", false},
    };
    // The world is shared by the three languages, so labels of earlier rounds stay in it under the
    // same names; each round checks the two it has just made.
    for (const Case& c : cases) {
        device::overrideSystemLanguage(c.language);
        log::Capture capture;
        I18NDictionary::InitXML();
        Label& question = label("Pregunta", "continueQuestion");
        Label& again = label("playAgainText", "");
        world.runFrame(1.0 / 60.0);
        EXPECT_EQ(question.text, c.continueText) << c.language;
        EXPECT_EQ(again.text, c.playAgainText) << c.language;
        // The capture is new in each round, so the fallback line is expected once for Catalan and
        // not at all for the others.
        EXPECT_EQ(capture.count("Can't load file\nTrying to load: XMLTranslations/English"), c.fallback ? 1 : 0);
        EXPECT_TRUE(capture.contains(log::Level::Info, "Load succeed")) << c.language;
    }
}

}  // namespace
