// The game's translation files: well-formed, one entry per key, every language with English's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "localisation/i18n.h"
#include "platform/engine.h"
#include "platform/storage/xml.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/logo.h"
#include "scenes/scene_list.h"
#include "support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::readFile;

// Reads each translation file into a set of element names and compares those sets. One test
// gathers the keys the game uses, from the I18N labels of the built scenes and from a regex over
// the source text, and looks each up in English.xml. The other holds every file in the folder to
// exactly English's set, so a key proved present in English is proved for the other languages too.
fs::path folder() { return resources::assetsDirectory() / "XMLTranslations"; }

// The keys of one file; a key written twice fails the test, since only its first text would count.
std::set<std::string> keysOf(const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    pugi::xml_document doc;
    const xml::ParseResult parsed = xml::parse(doc, readFile(file));
    // This cannot be an ASSERT, which needs a function returning void; after a parse error the
    // loop below runs on whatever the document holds.
    EXPECT_TRUE(parsed.ok) << parsed.message;
    std::set<std::string> keys;
    for (pugi::xml_node entry : doc.document_element().children()) {
        // Comments and other nodes that are not elements carry no key.
        if (entry.type() != pugi::node_element) continue;
        EXPECT_TRUE(keys.insert(entry.name()).second) << "key twice: " << entry.name();
        EXPECT_FALSE(xml::textContent(entry).empty()) << "empty text for " << entry.name();
    }
    return keys;
}

// Every key a label of a built scene shows (its own or, left empty, its object's name), and every key
// the code asks the dictionary for by name.
class GameKeys : public zintaro::testing::RunWorldTest {
protected:
    // labelKeys walks sceneNames(), so a scene not registered here would have its labels left
    // unchecked.
    void registerScenesUnderTest(engine::World& w) override {
        zintaro::registerLogoScene(w);
        zintaro::registerScenes(w);
    }
    std::set<std::string> labelKeys() {
        std::set<std::string> keys;
        for (const std::string& scene : world->sceneNames()) {
            EXPECT_TRUE(world->loadSceneNow(scene)) << scene;
            for (const auto& o : world->objects())
                for (const auto& c : o->components())
                    if (const auto* label = dynamic_cast<const zintaro::I18N*>(c.get()))
                        keys.insert(label->key.empty() ? o->name() : label->key);
        }
        return keys;
    }
    static std::set<std::string> keysAskedByName() {
        // The raw string needs its re delimiter because the pattern itself contains a closing
        // parenthesis followed by a quote. Only calls with a literal match: a key passed in a
        // variable is not found.
        static const std::regex asked(R"re(I18NDictionary::Get\("([^"]+)"\))re");
        std::set<std::string> keys;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZINTARO_SOURCE_DIR) / "src")) {
            if (!entry.is_regular_file()) continue;
            // The match iterators point into this string, so it has to be a named variable that
            // outlives the loop.
            const std::string text = readFile(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), asked); it != std::sregex_iterator(); ++it)
                keys.insert((*it)[1].str());
        }
        return keys;
    }
};

TEST_F(GameKeys, EnglishHoldsEveryKeyTheGameAsksFor) {
    const std::set<std::string> english = keysOf(folder() / "English.xml");
    const std::set<std::string> labels = labelKeys();
    const std::set<std::string> byName = keysAskedByName();
    // Two empty sets would pass both loops below without checking anything, so one known key from
    // each source must be there first.
    ASSERT_TRUE(labels.count("gameOverText") && byName.count("unlockedText")) << "the keys were not collected";
    for (const std::string& key : labels) EXPECT_TRUE(english.count(key)) << "a label shows \"" << key << "\"";
    for (const std::string& key : byName) EXPECT_TRUE(english.count(key)) << "the code asks for \"" << key << "\"";
}

TEST(TranslationFiles, EveryLanguageIsWellFormedAndHasExactlyEnglishsKeys) {
    const std::set<std::string> english = keysOf(folder() / "English.xml");
    std::set<std::string> languages;
    for (const auto& entry : fs::directory_iterator(folder())) {
        EXPECT_EQ(entry.path().extension(), ".xml") << entry.path().filename();
        languages.insert(entry.path().stem().string());
        EXPECT_EQ(keysOf(entry.path()), english) << entry.path().filename();
    }
    // The loop above checks only the files it finds; a language whose file is gone shows up here.
    for (const char* language : {"English", "Spanish", "French", "German", "Italian", "Portuguese"})
        EXPECT_TRUE(languages.count(language)) << language;
}

}  // namespace
