// The game's translation files: well-formed, one entry per key, every language with English's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/xml.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path folder() { return resources::assetsDirectory() / "XMLTranslations"; }

// The keys of one file; a key written twice fails the test, since only its first text would count.
std::set<std::string> keysOf(const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    pugi::xml_document doc;
    const xml::ParseResult parsed = xml::parse(doc, readFile(file));
    EXPECT_TRUE(parsed.ok) << parsed.message;
    std::set<std::string> keys;
    for (pugi::xml_node entry : doc.document_element().children()) {
        if (entry.type() != pugi::node_element) continue;
        EXPECT_TRUE(keys.insert(entry.name()).second) << "key twice: " << entry.name();
        EXPECT_FALSE(xml::textContent(entry).empty()) << "empty text for " << entry.name();
    }
    return keys;
}

TEST(TranslationFiles, EnglishHoldsEveryKeyTheGameAsksFor) {
    const std::set<std::string> english = keysOf(folder() / "English.xml");
    for (const char* key : {"unlockedText", "signInText", "tapHintText", "continueQuestion", "watchVideoText",
                            "gameOverText", "bestText", "distanceText", "playAgainText", "tutorialText",
                            "charactersText", "achievementsText", "rankingText", "shareText", "moreGamesText",
                            "exitText"})
        EXPECT_TRUE(english.count(key)) << key;
}

TEST(TranslationFiles, EveryLanguageIsWellFormedAndHasExactlyEnglishsKeys) {
    const std::set<std::string> english = keysOf(folder() / "English.xml");
    std::set<std::string> languages;
    for (const auto& entry : fs::directory_iterator(folder())) {
        EXPECT_EQ(entry.path().extension(), ".xml") << entry.path().filename();
        languages.insert(entry.path().stem().string());
        EXPECT_EQ(keysOf(entry.path()), english) << entry.path().filename();
    }
    for (const char* language : {"English", "Spanish", "French", "German", "Italian", "Portuguese"})
        EXPECT_TRUE(languages.count(language)) << language;
}

}  // namespace
