// The game's character data: every data file is sound, and the model list and the files agree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "characters/animaciones_inicio.h"
#include "characters/data_integer.h"
#include "characters/personaje_data.h"
#include "characters/roster_models.h"
#include "platform/engine.h"
#include "platform/storage/xml.h"
#include "support/files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using test_support::readFile;

// An integer element parses when it reads as itself or is a plain zero; "250m" would read 0 silently.
bool isInteger(const std::string& text) {
    static const std::regex number(R"(\s*[+-]?[0-9]+\s*)");
    // The pattern alone is not enough: a value read as 0 passes only if its text has no digit from
    // 1 to 9. So "-0" and "000" pass, "250m" fails the pattern, and a well-formed number that the
    // game's own reader turns into 0 fails the second half.
    return std::regex_match(text, number) &&
           (zintaro::dataFileInteger(text) != 0 || text.find_first_of("123456789") == std::string::npos);
}

class CharacterFilesTest : public ::testing::Test {
protected:
    void SetUp() override { log::setEchoToStandardError(false); }
    fs::path folder() const { return resources::assetsDirectory() / "XMLDatosPersonajes"; }
};

// The fatal checks end the whole test at the first file that will not parse or lacks an element,
// so files after it go unchecked in that run. A bad value is only recorded, and the loop goes on.
TEST_F(CharacterFilesTest, EveryDataFileIsWellFormedWithRootDataAndAllFiveElements) {
    // Iterating over a missing folder would throw, so its absence is reported here first.
    ASSERT_TRUE(fs::is_directory(folder())) << folder();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder())) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++files;
        const std::string text = readFile(entry.path());
        pugi::xml_document doc;
        const xml::ParseResult parsed = xml::parse(doc, text);
        ASSERT_TRUE(parsed.ok) << parsed.message;
        EXPECT_STREQ(doc.document_element().name(), "data");
        for (const char* path : {"data/id", "data/singleMts", "data/totalMts", "data/share"}) {
            const pugi::xml_node element = xml::firstElementByPath(doc, path);
            ASSERT_TRUE(element) << path;
            EXPECT_TRUE(isInteger(xml::textContent(element))) << path << ": " << xml::textContent(element);
        }
        const pugi::xml_node nameElement = xml::firstElementByPath(doc, "data/name");
        ASSERT_TRUE(nameElement);
        EXPECT_FALSE(xml::textContent(nameElement).empty());
    }
    // An empty folder would skip the loop and pass without this count.
    EXPECT_GT(files, 0);
}

// The ids taken from the file names must be exactly 2 to n - 1. With five models, files 2, 3 and 4
// are required, while a file 1 or a file 5 fails.
TEST_F(CharacterFilesTest, ModelListAndDataFilesAgree) {
    const std::size_t n = zintaro::characterModels().size();
    ASSERT_GE(n, 2u);
    std::set<std::size_t> ids;
    // Leading zeros are refused, so Character_02.xml counts as stray and no two file names can
    // stand for the same id.
    const std::regex fileName(R"(Character_(0|[1-9][0-9]*)\.xml)");
    for (const auto& entry : fs::directory_iterator(folder())) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, fileName)) << "stray file " << name;
        ids.insert(std::stoul(match[1].str()));
    }
    for (std::size_t id = 2; id < n; ++id) EXPECT_TRUE(ids.count(id)) << "no data file for roster id " << id;
    for (std::size_t id : ids) {
        EXPECT_GE(id, 2u) << "data file for built-in id " << id << " is never read";
        EXPECT_LT(id, n) << "data file for id " << id << " has no model";
    }
}

TEST_F(CharacterFilesTest, EveryRosterIdBuildsAnAvailableNamedEntryWithNoErrors) {
    std::set<std::string> names;
    // The capture starts before the first entry is built, so a message logged while building any
    // of them is held until the check after the loop.
    log::Capture capture;
    for (std::size_t id = 0; id < zintaro::characterModels().size(); ++id) {
        const zintaro::PersonajeData entry(static_cast<int>(id));
        EXPECT_TRUE(entry.UnLocked()) << id;
        // The name is dereferenced on the next line, so a missing one has to stop the test here.
        ASSERT_TRUE(entry.Name().has_value()) << id;
        EXPECT_TRUE(names.insert(*entry.Name()).second) << "two characters named " << *entry.Name();
        // Nothing reads the file's own id but diagnostics; keeping it equal avoids confusing them.
        EXPECT_EQ(entry.Id(), static_cast<int>(id));
    }
    EXPECT_TRUE(capture.lines().empty());
}

// All models are instantiated in one world, and their names and shirts are gathered across the
// loop to find repeats. The null checks are fatal because the component is read straight after.
TEST_F(CharacterFilesTest, EveryModelCarriesAnimatorIdlePickerAndItsOwnLook) {
    World world;
    std::set<std::string> templateNames;
    std::vector<std::array<float, 4>> shirts;
    for (const Template& model : zintaro::characterModels()) {
        SCOPED_TRACE(model.name);
        EXPECT_TRUE(templateNames.insert(model.name).second);
        GameObject& copy = world.instantiate(model);
        ASSERT_NE(copy.get<Animator>(), nullptr);
        ASSERT_NE(copy.get<zintaro::animacionesInicio>(), nullptr);
        EXPECT_GT(copy.get<zintaro::animacionesInicio>()->time, 40);
        const Figure* figure = copy.get<Figure>();
        ASSERT_NE(figure, nullptr);
        const std::array<float, 4> shirt{figure->top.r, figure->top.g, figure->top.b, figure->top.a};
        // Each shirt is compared with all the earlier ones, so every pair is checked once. The
        // four channels are compared exactly: shirts differing slightly in one channel, even alpha
        // alone, count as different.
        for (const auto& other : shirts) EXPECT_NE(shirt, other) << "shirt colour used twice";
        shirts.push_back(shirt);
    }
}

}  // namespace
