// Text resources: extension order, absent resources, and paths that try to leave the assets folder.
#include "platform/storage/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "support/temporary_folder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder tree and points the process-wide assets directory at the "assets"
// folder inside it, which leaves room beside it for files that lie outside the assets.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEchoToStandardError(false);
        root = test_support::temporaryFolder("zintaro-resources");
        // A fatal failure here skips the test's body, so no test writes under an empty root.
        ASSERT_FALSE(root.empty());
        assets = root / "assets";
        fs::create_directories(assets);
        resources::setAssetsDirectory(assets);
    }
    void TearDown() override {
        // The directory setting outlives the test, so it is cleared before the folder it names is
        // deleted.
        resources::setAssetsDirectory({});
        fs::remove_all(root);
    }
    // Makes the parent folders too, so a test can name a nested file directly. The temporary
    // stream closes at the end of its statement, so the text is on disk when this returns.
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path root, assets;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionInOrderXmlJsonTxtBare) {
    write(assets / "XMLTranslations/English.xml", "<dictionary/>");
    write(assets / "a.xml", "xml");
    write(assets / "a.json", "json");
    write(assets / "b.json", "json");
    write(assets / "b.txt", "txt");
    write(assets / "c.txt", "txt");
    write(assets / "c", "bare");
    write(assets / "d", "bare");
    write(assets / "e.txt", "");
    write(assets / "version 1..2.txt", "dots in a name are fine");
    // Where two files share a name the earlier extension wins: "a" has xml and json and gives xml,
    // "c" has txt and bare and gives txt. The empty "e" must come back as a present, empty text,
    // not as absent.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"XMLTranslations/English", "<dictionary/>"},
        {"a", "xml"},
        {"b", "json"},
        {"c", "txt"},
        {"d", "bare"},
        {"e", ""},
        {"version 1..2", "dots in a name are fine"},
        {"./a", "xml"},
    };
    for (const auto& [path, expected] : cases) {
        const std::optional<std::string> text = resources::loadText(path);
        // Stops the test before an empty optional would be dereferenced below.
        ASSERT_TRUE(text.has_value()) << path;
        EXPECT_EQ(*text, expected) << path;
    }
}

TEST_F(ResourcesTest, AbsentResourceIsNothing) {
    // The bare name is tried last, and here it matches a folder, which must not be taken for a
    // file.
    fs::create_directories(assets / "XMLTranslations");
    EXPECT_FALSE(resources::loadText("XMLTranslations/Unknown").has_value());
    EXPECT_FALSE(resources::loadText("XMLTranslations").has_value()) << "a folder is no resource";
    EXPECT_TRUE(resources::file("fonts/missing.ttf").empty());
    EXPECT_TRUE(resources::file("XMLTranslations").empty());
}

TEST_F(ResourcesTest, PathsLeavingTheAssetsFolderAreRefused) {
    // The file outside really exists, so a path that escaped would load "outside" and fail the
    // test; without it, absence alone could explain the empty result.
    write(root / "secret.xml", "outside");
    write(assets / "inside/secret.xml", "inside");
    // The NUL case passes its length, 18, because a string built from the literal alone would end
    // at "inside/secret", which names a real asset. "inside/.." ends up back at the assets folder
    // itself and is refused all the same.
    const std::vector<std::string> refused = {
        (root / "secret").string(),
        "../secret",
        "inside/../../secret",
        "inside/..",
        "..",
        std::string("inside/secret\0.xml", 18),
        "",
    };
    for (const std::string& path : refused) {
        // A new capture for each path, so a refusal logged for one cannot satisfy the check of the
        // next.
        log::Capture capture;
        EXPECT_FALSE(resources::loadText(path).has_value()) << path;
        EXPECT_TRUE(resources::file(path + ".xml").empty()) << path;
        ASSERT_FALSE(capture.lines().empty()) << path;
        EXPECT_TRUE(capture.lines().front().text.starts_with("resources: refused")) << capture.lines().front().text;
    }
}

TEST_F(ResourcesTest, FileGivesTheFullPathOfAnAsset) {
    write(assets / "fonts/Game.ttf", "font");
    // Unlike loadText, file takes the name with its extension and tries no others.
    EXPECT_EQ(resources::file("fonts/Game.ttf"), assets / "fonts/Game.ttf");
    EXPECT_TRUE(fs::exists(resources::file("fonts/Game.ttf")));
}

TEST_F(ResourcesTest, EnvironmentChoosesTheAssetsFolder) {
    write(root / "elsewhere/hello.txt", "from the environment");
    write(root / "elsewhere" / resources::kAssetsSign, "{}");
    const char* saved = std::getenv("ZINTARO_ASSETS");
    // Copied before setenv runs, since the pointer from getenv may no longer hold the old value
    // afterwards.
    const std::string previous = saved ? saved : "";
    setenv("ZINTARO_ASSETS", (root / "elsewhere").c_str(), 1);
    // Clearing the folder set by SetUp makes the next lookup search again and so read the variable
    // just set.
    resources::setAssetsDirectory({});
    EXPECT_EQ(resources::assetsDirectory(), root / "elsewhere");
    EXPECT_EQ(resources::loadText("hello"), "from the environment");
    // The variable belongs to the whole process. One that was unset is removed again, not left as
    // an empty value.
    if (saved)
        setenv("ZINTARO_ASSETS", previous.c_str(), 1);
    else
        unsetenv("ZINTARO_ASSETS");
}

// The search for the assets folder, over a tree of temporary folders: a build tree, an installed
// prefix and data folders, each holding the assets or not.
TEST_F(ResourcesTest, AssetsAreLookedForInOrderAndTheFirstHoldingThemIsUsed) {
    // The program folder is build or prefix/bin. From build the tries are src/build/assets,
    // src/assets and root/assets; from prefix/bin the installed folder is prefix/share/zintaro.
    const fs::path build = root / "src/build", prefix = root / "prefix", dataA = root / "data-a",
                   dataB = root / "data-b";
    const fs::path env = root / "chosen";
    // A folder counts as holding the assets when the sign file is in it; merely existing is not
    // enough, which is what the bare folders check.
    auto holdAssets = [&](const fs::path& folder) { write(folder / resources::kAssetsSign, "{}"); };
    struct Case {
        std::string name;
        std::vector<fs::path> holding;  // folders made to hold the assets
        std::vector<fs::path> bare;     // folders that exist but lack the assets
        resources::AssetsSearch search;
        std::optional<fs::path> expected;
    };
    // The relative entry and the empty one between the two colons must be skipped, and the slash
    // at the end must do no harm, so only data-a and data-b remain.
    const std::string dataDirs = "relative/ignored:" + dataA.string() + "::" + dataB.string() + "/";
    // Each search lists the environment's folder, the program's folder and the data folders. A set
    // environment allows no fallback: the second case finds nothing although two other folders
    // hold the assets.
    const std::vector<Case> cases = {
        {"the environment wins over a build tree", {env, build / "assets"}, {}, {env.string(), build, dataDirs}, env},
        {"the environment alone is tried",
         {build / "assets", dataA / "zintaro"},
         {env},
         {env.string(), build, dataDirs},
         std::nullopt},
        {"beside the program",
         {build / "assets", root / "src/assets", prefix / "share/zintaro"},
         {},
         {"", build, dataDirs},
         build / "assets"},
        {"one folder above the program",
         {root / "src/assets", root / "assets"},
         {build / "assets"},
         {"", build, dataDirs},
         root / "src/assets"},
        {"two folders above the program",
         {root / "assets", dataA / "zintaro"},
         {build / "assets"},
         {"", build, dataDirs},
         root / "assets"},
        {"the installed data folder of the prefix",
         {prefix / "share/zintaro", dataA / "zintaro"},
         {},
         {"", prefix / "bin", dataDirs},
         prefix / "share/zintaro"},
        {"the data folders in their order",
         {dataA / "zintaro", dataB / "zintaro"},
         {prefix / "share/zintaro"},
         {"", prefix / "bin", dataDirs},
         dataA / "zintaro"},
        {"a later data folder",
         {dataB / "zintaro"},
         {dataA / "zintaro"},
         {"", prefix / "bin", dataDirs},
         dataB / "zintaro"},
        {"nowhere",
         {},
         {build / "assets", prefix / "share/zintaro", dataA / "zintaro"},
         {"", prefix / "bin", dataDirs},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole tree, the fixture's own assets folder included, since root/assets is
        // itself a candidate and a leftover would answer for a later case.
        fs::remove_all(root);
        for (const fs::path& folder : c.holding) holdAssets(folder);
        for (const fs::path& folder : c.bare) fs::create_directories(folder);
        EXPECT_EQ(resources::firstHoldingAssets(resources::assetsCandidates(c.search)), c.expected);
    }
}

TEST_F(ResourcesTest, AssetCandidatesAreListedOnceEachAndDataFoldersDefaultToTheStandardOnes) {
    using Folders = std::vector<fs::path>;
    // The program's prefix gives /usr/share/zintaro first, so the standard data folders add only
    // /usr/local/share/zintaro and the shared one is not repeated.
    EXPECT_EQ(resources::assetsCandidates({"", "/usr/bin", ""}),
              (Folders{"/usr/bin/assets", "/usr/assets", "/assets", "/usr/share/zintaro", "/usr/local/share/zintaro"}));
    // The program folder's trailing slash must go before its parents are taken, or the first
    // parent would be /opt/z/bin again. /opt/z/share is already there through the prefix, and
    // "relative" is dropped.
    EXPECT_EQ(
        resources::assetsCandidates({"", "/opt/z/bin/", "/opt/z/share:relative:/srv//data/"}),
        (Folders{"/opt/z/bin/assets", "/opt/z/assets", "/opt/assets", "/opt/z/share/zintaro", "/srv/data/zintaro"}));
    // Paths compare element by element and a trailing slash is an extra, empty element, so this
    // also checks that the slash is removed.
    EXPECT_EQ(resources::assetsCandidates({"/games/z/assets/", "/usr/bin", ""}), (Folders{"/games/z/assets"}));
}

TEST_F(ResourcesTest, UsingTheFirstHoldingAssetsLeavesTheFolderInUseWhenNoneDoes) {
    write(root / "second" / resources::kAssetsSign, "{}");
    fs::create_directories(root / "first");
    EXPECT_FALSE(resources::useFirstHoldingAssets({root / "first", root / "none"}));
    // The failed search must not clear or change the folder that SetUp chose.
    EXPECT_EQ(resources::assetsDirectory(), assets);
    // "first" exists but lacks the sign, so it is passed over for "second".
    EXPECT_TRUE(resources::useFirstHoldingAssets({root / "first", root / "second"}));
    EXPECT_EQ(resources::assetsDirectory(), root / "second");
}

}  // namespace
