// The engine layer names nothing of the game: no scene, object, tag, clip, animator state or
// parameter, texture or text that the game's scenes and art use appears in a string of src/platform,
// and no word of the game's world (its ball, its pitch and lanes, its kit) in any of its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "art/art.h"
#include "localisation/i18n_dictionary.h"
#include "scenes/gameplay_fixture.h"
#include "scenes/logo.h"
#include "scenes/probe.h"
#include "scenes/scene_list.h"

namespace {

namespace fs = std::filesystem;

// Names that belong to the engine, its kits or the services they speak to, and that the game uses too.
const std::set<std::string> kEngineNames{
    "Untagged",  // the engine's tag of an object without one
    "Canvas",          "Label",
    "Button",                                   // engine types that the game names objects after
    "Achievements",                             // the local games service's screen and the game's button
    "MediationEvents", "AttributionCallbacks",  // the receivers the kits send to, named as the kits require
    "share",                                    // the installed data folder; the game's share panel
    "tweet",                                    // the microblog service's own intent address
};

class EngineKnowsNoGame : public zintaro::testing::RunWorldTest {
protected:
    void registerScenesUnderTest(engine::World& w) override {
        zintaro::registerLogoScene(w);
        zintaro::registerScenes(w);
        zintaro::registerProbeScene(w);
    }

    void collectFrom(const engine::GameObject& o) {
        add(o.name());
        add(o.tag());
        for (const auto& c : o.components()) {
            if (auto* source = dynamic_cast<const engine::AudioSource*>(c.get())) add(source->clip);
            if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c.get())) add(mesh->material.texture);
            if (auto* label = dynamic_cast<const engine::Label*>(c.get())) add(label->text);
            if (auto* animator = dynamic_cast<const engine::Animator*>(c.get()); animator && animator->controller()) {
                add(animator->controller()->name);
                for (const std::string& state : animator->controller()->states) add(state);
                for (const auto& parameter : animator->controller()->parameters) add(parameter.name);
            }
        }
    }
    void add(const std::string& name) {
        // One- and two-letter names ("x", "OK") say nothing about who owns them.
        if (name.size() > 2 && !kEngineNames.count(name)) names.insert(name);
    }

    std::set<std::string> names;
};

// The string literals of a C++ file (raw ones included), escapes of quotes and backslashes undone.
// Comments and character literals are read past, so that a quote in them never starts a string.
std::vector<std::string> stringLiterals(const std::string& source) {
    static const std::regex token(
        R"re(//[^\n]*|/\*[\s\S]*?\*/|'(?:[^'\\\n]|\\.)*'|R"([^(]*)\(([\s\S]*?)\)\1"|"((?:[^"\\\n]|\\.)*)")re");
    static const std::regex escaped(R"re(\\(["\\]))re");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), token); it != std::sregex_iterator(); ++it) {
        if ((*it)[2].matched) found.push_back((*it)[2].str());
        if ((*it)[3].matched) found.push_back(std::regex_replace((*it)[3].str(), escaped, "$1"));
    }
    return found;
}

bool containsWord(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        const bool startsWord = at == 0 || !wordChar(text[at - 1]);
        const std::size_t end = at + word.size();
        if (startsWord && (end == text.size() || !wordChar(text[end]))) return true;
    }
    return false;
}

TEST_F(EngineKnowsNoGame, NoStringOfTheEngineLayerNamesAThingOfTheGame) {
    for (const std::string& scene : world->sceneNames()) {
        add(scene);
        zintaro::I18NDictionary::InitXML();  // labels then show texts, not keys
        ASSERT_TRUE(world->loadSceneNow(scene)) << scene;
        frames(2);
        for (const auto& o : world->objects()) collectFrom(*o);
    }
    const engine::presentation::Table art = zintaro::art::table();
    add(art.windowTitle);
    add(art.rewardedVideoTitle);
    add(art.interstitialTitle);
    for (const auto& rule : art.poses) add(rule.name);
    for (const auto& clip : art.clips) add(clip.first);
    for (const auto& texture : art.textures) add(texture.first);
    for (const auto& [id, title] : art.achievements.byName) {
        add(id);
        add(title);
    }
    for (const std::string& title : art.achievements.bySlot) add(title);
    ASSERT_TRUE(names.count("Caida") && names.count("pitch") && names.count("publico") && names.count("gameplay"))
        << "the collection missed the game's names";

    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(ZINTARO_SOURCE_DIR) / "src" / "platform")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Quoted anywhere (comments too), or a word of any string.
        for (const std::string& name : names)
            EXPECT_EQ(text.str().find('"' + name + '"'), std::string::npos)
                << entry.path().filename().string() << " names the game's \"" << name << "\"";
        for (const std::string& literal : stringLiterals(text.str()))
            for (const std::string& name : names)
                EXPECT_FALSE(containsWord(literal, name)) << entry.path().filename().string() << " names the game's \""
                                                          << name << "\" in \"" << literal << "\"";
    }
    EXPECT_GT(files, 20);
}

// Words of a football match, as whole words in any case, with their plurals.
const char* const kWordsOfTheGame[] = {
    "ball",    "balls",   "football", "footballer", "footballers", "foot",     "tackle",     "tackles",
    "pitch",   "pitches", "lane",     "lanes",      "goal",        "goals",    "goalkeeper", "shirt",
    "shirts",  "shorts",  "socks",    "boots",      "kit colours", "defender", "defenders",  "striker",
    "referee", "penalty", "offside",  "team-mate",  "team-mates",
};

// The places where one of those words means something else, each with its reason.
struct Exception {
    const char* file;  // under src/platform
    const char* word;
    const char* reason;
};
const Exception kExceptions[] = {
    {"window/text_cache.cpp", "pitch", "SDL_Surface's own field: the bytes of one row of pixels"},
    {"render/render.cpp", "shirt", "a figure's field listed under the name recorded runs' state hashes hold"},
    {"render/render.cpp", "shorts", "a figure's field listed under the name recorded runs' state hashes hold"},
    {"core/fields.cpp", "lanes",
     "an example, in a comment, of values components list; the world's core is being rebuilt beside this and "
     "rewords it there"},
};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool excepted(const std::string& file, const std::string& word) {
    return std::any_of(std::begin(kExceptions), std::end(kExceptions),
                       [&](const Exception& e) { return file == e.file && word == e.word; });
}

TEST(EngineKnowsNoGameWorld, NoTextOfTheEngineLayerSpeaksOfAFootballMatch) {
    const fs::path root = fs::path(ZINTARO_SOURCE_DIR) / "src" / "platform";
    std::set<std::string> exceptionsUsed;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string lower = lowered(text.str());
        for (const char* word : kWordsOfTheGame) {
            if (!containsWord(lower, word)) continue;
            if (excepted(file, word)) {
                exceptionsUsed.insert(file + " " + word);
                continue;
            }
            ADD_FAILURE() << file << " speaks of the game's \"" << word << "\"";
        }
    }
    EXPECT_GT(files, 20);
    // An exception that no longer holds is one less reason to look at: it goes.
    for (const Exception& e : kExceptions)
        EXPECT_TRUE(exceptionsUsed.count(std::string(e.file) + " " + e.word))
            << e.file << " no longer says \"" << e.word << "\": drop its exception";
}

// The word test itself: whole words only, so that a word inside another is no match.
TEST(EngineKnowsNoGameWorld, WordsAreFoundWholeAndOnlyWhole) {
    struct Case {
        const char* text;
        const char* word;
        bool found;
    };
    for (const Case c : {Case{"a ball bounces", "ball", true}, Case{"balloon", "ball", false},
                         Case{"football", "ball", false}, Case{"lane_", "lane", false}, Case{"(lane)", "lane", true},
                         Case{"planes", "lanes", false}, Case{"team-mate", "team-mate", true}})
        EXPECT_EQ(containsWord(c.text, c.word), c.found) << c.text << " / " << c.word;
}

}  // namespace
