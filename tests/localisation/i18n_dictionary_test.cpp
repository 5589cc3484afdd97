// The translation dictionary: language choice and fallback, lookups, and files that are not as they should be.
#include "localisation/i18n_dictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "characters/temporary_assets.h"
#include "platform/core/log.h"
#include "platform/device/device.h"

using zintaro::I18NDictionary;
using zintaro::fixtures::TemporaryAssets;
using Level = engine::log::Level;

namespace {

// Loads translation files written into temporary assets and checks the resulting map together with
// the log lines. load() sets the system language and calls InitXML, which fills the static
// dicTranslator that Get then reads. That map outlives a single test, so it is reset before and
// after each one. It is an optional: no value means that nothing was loaded, while an empty map
// means that a load found no entries.
class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEchoToStandardError(false);
        I18NDictionary::dicTranslator.reset();
    }
    void TearDown() override {
        engine::device::overrideSystemLanguage("");
        I18NDictionary::dicTranslator.reset();
    }
    void load(const std::string& language) {
        engine::device::overrideSystemLanguage(language);
        I18NDictionary::InitXML();
    }
    // The capture must exist before the load starts. The lines are returned by value, so they
    // remain valid after the capture is gone.
    std::vector<engine::log::Line> loadCapturing(const std::string& language) {
        engine::log::Capture capture;
        load(language);
        return capture.lines();
    }
    // Created anew for each test and destroyed after TearDown, so files written by one test are
    // not there for the next.
    TemporaryAssets assets;
};

TEST_F(DictionaryTest, LoadsTheSystemLanguagesFile) {
    assets.write("XMLTranslations/English.xml", "<t><bestText>Best</bestText></t>");
    assets.write("XMLTranslations/Spanish.xml", "<t><bestText>Mejor</bestText></t>");
    const auto lines = loadCapturing("Spanish");
    EXPECT_EQ(I18NDictionary::Get("bestText"), "Mejor");
    // An assertion, because the following lines index the vector. Both languages have a file here,
    // so "Mejor" shows that the choice followed the system language.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, Level::Info);
    EXPECT_EQ(lines[0].text, "Trying to load: XMLTranslations/Spanish");
    EXPECT_EQ(lines[1].level, Level::Info);
    EXPECT_EQ(lines[1].text, "Load succeed");
    EXPECT_EQ(I18NDictionary::GetSysLanguaje(), "Spanish");
}

TEST_F(DictionaryTest, LanguageWithoutAFileFallsBackToEnglishWithOneInformationLine) {
    assets.write("XMLTranslations/English.xml", "<t><bestText>Best</bestText></t>");
    const auto lines = loadCapturing("Catalan");
    EXPECT_EQ(I18NDictionary::Get("bestText"), "Best");
    // The failed attempt and the new one share a single log entry with a line break inside, so
    // there are three entries: first attempt, fallback, success.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Trying to load: XMLTranslations/Catalan");
    EXPECT_EQ(lines[1].level, Level::Info);
    EXPECT_EQ(lines[1].text, "Can't load file\nTrying to load: XMLTranslations/English");
    EXPECT_EQ(lines[2].text, "Load succeed");
}

TEST_F(DictionaryTest, NoEnglishFileEitherLeavesAnEmptyDictionaryAndAnError) {
    const auto lines = loadCapturing("Catalan");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].level, Level::Error);
    EXPECT_EQ(lines[2].text, "Can't load translation XML file");
    // A failed load still gives the optional a value, an empty map, unlike the state before any
    // load.
    ASSERT_TRUE(I18NDictionary::dicTranslator.has_value());
    EXPECT_TRUE(I18NDictionary::dicTranslator->empty());
    EXPECT_EQ(I18NDictionary::Get("bestText"), std::nullopt);
}

TEST_F(DictionaryTest, EveryLoadReplacesTheWholeMap) {
    assets.write("XMLTranslations/English.xml", "<t><a>1</a><b>2</b></t>");
    load("English");
    assets.write("XMLTranslations/English.xml", "<t><a>one</a></t>");
    load("English");
    EXPECT_EQ(I18NDictionary::Get("a"), "one");
    // The second file has no "b"; had the loads been merged, the old "2" would still be found.
    EXPECT_EQ(I18NDictionary::Get("b"), std::nullopt);
}

TEST_F(DictionaryTest, LookupsBeforeAnyLoadFindNothing) {
    // SetUp has reset the optional, so Get must answer without a map to look in.
    EXPECT_EQ(I18NDictionary::Get("bestText"), std::nullopt);
    EXPECT_EQ(I18NDictionary::Get(""), std::nullopt);
}

TEST_F(DictionaryTest, EntriesKeepTheirWholeTextExactly) {
    assets.write("XMLTranslations/English.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                 "<translations>\n"
                 "  <empty></empty>\n"
                 "  <selfClosed/>\n"
                 "  <blank> </blank>\n"
                 "  <multi>First line\n    second line\n</multi>\n"
                 "  <nested>Tap <b>left</b> or <i>right</i></nested>\n"
                 "  <entities>Tom &amp; Jerry &lt;3 &#191;Qu&#233;?</entities>\n"
                 "  <accents>¿Continuar?</accents>\n"
                 "</translations>\n");
    load("English");
    // An entry without text is present with an empty string, which differs from nullopt for an
    // unknown key. The self-closed form counts the same.
    EXPECT_EQ(I18NDictionary::Get("empty"), "");
    EXPECT_EQ(I18NDictionary::Get("selfClosed"), "");
    EXPECT_EQ(I18NDictionary::Get("blank"), " ");
    // Line breaks and indentation survive, the final line break included, so nothing is trimmed or
    // collapsed.
    EXPECT_EQ(I18NDictionary::Get("multi"), "First line\n    second line\n");
    EXPECT_EQ(I18NDictionary::Get("nested"), "Tap left or right");
    // Character references become UTF-8: 191 is U+00BF, bytes C2 BF, and 233 is U+00E9, bytes C3
    // A9. A hexadecimal escape in C++ runs on through further hexadecimal digits, so the
    // characters after these, "Q" and "?", must not be such digits.
    EXPECT_EQ(I18NDictionary::Get("entities"), "Tom & Jerry <3 \xC2\xBFQu\xC3\xA9?");
    EXPECT_EQ(I18NDictionary::Get("accents"), "¿Continuar?");
    // Nested elements are part of their entry, not entries of their own.
    EXPECT_EQ(I18NDictionary::Get("b"), std::nullopt);
    EXPECT_EQ(I18NDictionary::dicTranslator->size(), 7u);
}

TEST_F(DictionaryTest, KeysCompareExactlyWithLetterCase) {
    assets.write("XMLTranslations/English.xml", "<t><bestText>Best</bestText></t>");
    load("English");
    // The near misses cover letter case, a blank at either end and a key that is one letter short.
    for (const char* other : {"besttext", "BestText", "bestText ", " bestText", "bestTex"})
        EXPECT_EQ(I18NDictionary::Get(other), std::nullopt) << other;
    EXPECT_EQ(I18NDictionary::Get("bestText"), "Best");
}

TEST_F(DictionaryTest, KeyWrittenTwiceKeepsItsFirstText) {
    assets.write("XMLTranslations/English.xml", "<t><a>first</a><b>x</b><a>second</a></t>");
    load("English");
    EXPECT_EQ(I18NDictionary::Get("a"), "first");
    // The two "a" elements count once, so with "b" the size is 2.
    EXPECT_EQ(I18NDictionary::dicTranslator->size(), 2u);
}

TEST_F(DictionaryTest, CommentsProcessingInstructionsAndLooseTextAreNotEntries) {
    assets.write("XMLTranslations/English.xml",
                 "<t>loose text<!-- a comment --><?tool hint?><a>1</a>more text<![CDATA[data]]><b>2</b></t>");
    load("English");
    ASSERT_TRUE(I18NDictionary::dicTranslator.has_value());
    EXPECT_EQ(I18NDictionary::dicTranslator->size(), 2u);
    EXPECT_EQ(I18NDictionary::Get("a"), "1");
    EXPECT_EQ(I18NDictionary::Get("b"), "2");
}

TEST_F(DictionaryTest, MalformedFileKeepsTheEntriesReadWholeBeforeTheFaultAndReportsIt) {
    struct Case {
        const char* name;
        std::string text;
        // The entries that must survive; the map's size is compared with this list too, so an
        // unexpected extra entry fails the case even if it is not among the dropped ones.
        std::vector<std::pair<std::string, std::string>> kept;
        std::vector<std::string> dropped;
    };
    // An entry counts once its own end tag has been read. In "<a>1</a><b>2</c><d>4</d>" the wrong
    // end tag spoils "b" and reading stops there, so the well-formed "d" is lost as well. In
    // "<b>x<b>y</b>z" the end tag closes the inner "b", leaving the outer one open and dropped. A
    // root that is never closed costs no finished entry.
    const Case cases[] = {
        {"entry cut short", "<t><a>1</a><b>2</b><c>thr", {{"a", "1"}, {"b", "2"}}, {"c"}},
        {"mismatched end tag", "<t><a>1</a><b>2</c><d>4</d></t>", {{"a", "1"}}, {"b", "d"}},
        {"root never closed", "<t><a>1</a><b>2</b>", {{"a", "1"}, {"b", "2"}}, {}},
        {"bad tag after entries", "<t><a>1</a><b/><1bad>x</1bad></t>", {{"a", "1"}, {"b", ""}}, {"1bad"}},
        {"nested entry cut short", "<t><a>1</a><b>x<b>y</b>z", {{"a", "1"}}, {"b"}},
        {"no root at all", "just text", {}, {}},
        {"empty file", "", {}, {}},
    };
    for (const Case& c : cases) {
        assets.write("XMLTranslations/French.xml", c.text);
        const auto lines = loadCapturing("French");
        ASSERT_TRUE(I18NDictionary::dicTranslator.has_value()) << c.name;
        for (const auto& [key, text] : c.kept) EXPECT_EQ(I18NDictionary::Get(key), text) << c.name << ": " << key;
        for (const std::string& key : c.dropped)
            EXPECT_EQ(I18NDictionary::Get(key), std::nullopt) << c.name << ": " << key;
        EXPECT_EQ(I18NDictionary::dicTranslator->size(), c.kept.size()) << c.name;
        // Two lines, the attempt and the error: a file that exists but is malformed, even an empty
        // one, does not lead to the English fallback.
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[1].level, Level::Error) << c.name;
        // rfind with position 0 tests for a prefix. The reason that follows it is left open, and
        // only the mention of an offset is required.
        EXPECT_EQ(lines[1].text.rfind("localisation: XMLTranslations/French is not well-formed: ", 0), 0u)
            << c.name << ": " << lines[1].text;
        EXPECT_NE(lines[1].text.find(" at offset "), std::string::npos) << c.name;
    }
}

TEST_F(DictionaryTest, ServerDictionaryTakesOneEntryPerMember) {
    assets.write("XMLTranslations/English.xml", "<t><old>x</old></t>");
    load("English");
    I18NDictionary::InitServer(nlohmann::json::parse(R"({"bestText":"Best","empty":"","count":3})"));
    EXPECT_EQ(I18NDictionary::Get("bestText"), "Best");
    EXPECT_EQ(I18NDictionary::Get("empty"), "");
    // The number 3 is stored as the text "3". The entry from the XML file is gone afterwards, so
    // the server's dictionary replaces the map instead of adding to it.
    EXPECT_EQ(I18NDictionary::Get("count"), "3");
    EXPECT_EQ(I18NDictionary::Get("old"), std::nullopt);
    // An array has no named members, so it yields an empty map and still discards the previous
    // entries.
    I18NDictionary::InitServer(nlohmann::json::array({1, 2}));
    ASSERT_TRUE(I18NDictionary::dicTranslator.has_value());
    EXPECT_TRUE(I18NDictionary::dicTranslator->empty());
}

}  // namespace
