// The installed game: cmake --install into a temporary prefix, the program started from there, and
// the desktop files checked by the freedesktop and AppStream validators.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/storage/png.h"
#include "support/ci.h"

namespace fs = std::filesystem;

namespace {

// The status is the command's exit code, or -1 when it did not exit normally, so a run that was
// killed cannot pass for the 0 the tests ask for.
struct Result {
    int status = -1;
    std::string out;
};

// A file that cannot be opened gives an empty string rather than an error, so a caller that needs
// the file to exist has to find text in it or check for it separately.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Single quotes make the shell take spaces and special characters in a path literally. The path
// itself must hold no single quote, which would end the quoting early.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes that run side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("zintaro-install-" + std::to_string(std::random_device{}()));
        prefix = dir / "prefix";
        // This also creates dir itself, which has to exist before the first shell() call because
        // the command's output is redirected into it.
        fs::create_directories(dir / "elsewhere");
        const Result installed = shell(std::string(CMAKE_COMMAND) + " --install " + quoted(ZINTARO_BUILD_DIR) +
                                       " --prefix " + quoted(prefix));
        // A fatal failure here makes googletest skip the test body, while TearDown still removes
        // the folder.
        ASSERT_EQ(installed.status, 0) << installed.out;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs a shell command; its standard output and error together.
    Result shell(const std::string& command) {
        const fs::path out = dir / "out.txt";
        const int raw = std::system((command + " >" + quoted(out) + " 2>&1").c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out)};
    }
    static bool found(const std::string& program) {
        return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
    }
    // The Debian package of the build, made into this test's folder.
    void makePackage(std::vector<fs::path>& debs) {
        const fs::path packages = dir / "packages";
        const Result made =
            shell(std::string(CPACK_COMMAND) + " -G DEB --config " +
                  quoted(fs::path(ZINTARO_BUILD_DIR) / "CPackConfig.cmake") + " -B " + quoted(packages));
        ASSERT_EQ(made.status, 0) << made.out;
        for (const fs::directory_entry& entry : fs::directory_iterator(packages))
            if (entry.path().extension() == ".deb") debs.push_back(entry.path());
        ASSERT_EQ(debs.size(), 1u) << made.out;
        EXPECT_TRUE(debs[0].filename().string().starts_with("zintaro_")) << debs[0];
    }
    fs::path program() const { return prefix / ZINTARO_GAMES_DIR / "zintaro"; }
    fs::path desktopEntry() const { return prefix / "share/applications" / (std::string(ZINTARO_APP_ID) + ".desktop"); }
    fs::path metainfo() const { return prefix / "share/metainfo" / (std::string(ZINTARO_APP_ID) + ".metainfo.xml"); }

    fs::path dir, prefix;
};

TEST_F(InstalledGame, EveryFileIsInItsPlaceAndTheIconsHaveTheirSizes) {
    for (const fs::path& file : {program(), prefix / "share/zintaro/config/services.json",
                                 prefix / "share/zintaro/XMLTranslations/Spanish.xml", desktopEntry(), metainfo(),
                                 prefix / "share/man/man6/zintaro.6.gz", prefix / "share/doc/zintaro/copyright",
                                 prefix / "share/doc/zintaro/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    std::istringstream sizes(ZINTARO_ICON_SIZES);
    int count = 0;
    for (int size = 0; sizes >> size; ++count) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        engine::png::Picture icon;
        ASSERT_TRUE(engine::png::read(
            prefix / "share/icons/hicolor" / folder / "apps" / (std::string(ZINTARO_APP_ID) + ".png"), icon))
            << folder;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    EXPECT_GE(count, 5);
    const std::string entry = slurp(desktopEntry());
    EXPECT_NE(entry.find("Icon=" + std::string(ZINTARO_APP_ID) + "\n"), std::string::npos);
    // The menu starts the program where this install put it, whatever the prefix.
    EXPECT_NE(entry.find("\nExec=" + program().string() + "\n"), std::string::npos) << entry;
}

// Started from another folder, with no other copy of the assets to be found, the installed program
// finds its own: the labels of the first screens are translated, and nothing is reported missing.
TEST_F(InstalledGame, StartsFromAnotherFolderWithTranslatedLabels) {
    const Result r =
        shell("cd " + quoted(dir / "elsewhere") +
              " && printf 'wait 5\\ndump\\n' | env -u ZINTARO_ASSETS XDG_DATA_DIRS=" + quoted(dir / "no-data") + " " +
              quoted(program()) + " --headless --lang Spanish --scene logo --script - --trace - --data-dir " +
              quoted(dir / "data"));
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, std::string> labels;
    std::vector<std::string> problems;
    std::string firstScene;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() != '{') continue;  // the game's log lines on standard error
        const nlohmann::json e = nlohmann::json::parse(line);
        if (e["ev"] == "scene" && firstScene.empty()) firstScene = e["name"];
        if (e["ev"] == "log" && e["level"] != "info") problems.push_back(e["text"]);
        if (e["ev"] != "dump") continue;
        for (const nlohmann::json& o : e["objects"])
            if (o["components"].contains("Label")) labels[o["name"]] = o["components"]["Label"]["text"];
    }
    EXPECT_EQ(firstScene, "logo");
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_FALSE(labels.empty()) << r.out;
    EXPECT_EQ(labels["playGameText"], "Jugar");
    EXPECT_EQ(labels["charactersText"], "Personajes");
    EXPECT_EQ(labels["creditsText"], "Créditos");
    for (const auto& [name, text] : labels) EXPECT_NE(text, name) << "a bare key for a label";
}

// The software centres' entry states the licence the project ships, rates the game's content, and shows
// pictures that are the project's own (the gallery's shots kept in docs/).
TEST_F(InstalledGame, AppStreamEntryStatesTheLicenceRatingAndTheProjectsOwnScreenshots) {
    const std::string entry = slurp(metainfo());
    EXPECT_NE(entry.find("<project_license>MIT</project_license>"), std::string::npos);
    EXPECT_NE(slurp(fs::path(ZINTARO_SOURCE_DIR) / "LICENSE").find("MIT License"), std::string::npos);
    EXPECT_NE(entry.find(R"(<content_attribute id="money-advertising">)"), std::string::npos)
        << "the rewarded video is rated";
    int screenshots = 0;
    for (std::size_t at = entry.find("<image"); at != std::string::npos; at = entry.find("<image", at + 1)) {
        const std::size_t end = entry.find("</image>", at);
        ASSERT_NE(end, std::string::npos);
        const std::string address = entry.substr(at, end - at);
        const std::string file = address.substr(address.rfind('/') + 1);
        EXPECT_TRUE(fs::is_regular_file(fs::path(ZINTARO_SOURCE_DIR) / "docs" / file)) << file << " in docs/";
        ++screenshots;
    }
    EXPECT_GE(screenshots, 1);
}

TEST_F(InstalledGame, DesktopEntryAndAppStreamEntryPassTheirValidators) {
    if (!found("desktop-file-validate") || !found("appstreamcli")) {
        const char* missing = "desktop-file-validate or appstreamcli is not installed (scripts/setup.sh installs them)";
        if (test_support::inCi()) FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    Result r = shell("desktop-file-validate " + quoted(desktopEntry()));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.out.empty()) << "no hints either: " << r.out;
    // No network: a software centre's reachability checks are not this test's business.
    r = shell("appstreamcli validate --no-net --strict " + quoted(metainfo()));
    EXPECT_EQ(r.status, 0) << r.out;
    // The whole tree: the entry's launchable desktop file and its icon are found.
    r = shell("appstreamcli validate-tree --no-net --strict " + quoted(prefix));
    EXPECT_EQ(r.status, 0) << r.out;
}

// The Debian package: Depends from the linked libraries, plus the font and libcurl, opened at run time.
TEST_F(InstalledGame, DebianPackageHoldsTheInstallAndDependsOnItsLibrariesAndFont) {
    if (!found("dpkg-shlibdeps") || !found("dpkg-deb") || !found("file")) {
        const char* missing = "dpkg-dev or file is not installed (scripts/setup.sh installs them)";
        if (test_support::inCi()) FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    std::vector<fs::path> debs;
    ASSERT_NO_FATAL_FAILURE(makePackage(debs));

    const Result depends = shell("dpkg-deb -f " + quoted(debs[0]) + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.out;
    for (const char* package : {"fonts-dejavu-core", "fontconfig", "libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libbullet",
                                "libsqlite3-0", "libepoxy0", "libc6", "libcurl4"})
        EXPECT_NE(depends.out.find(package), std::string::npos) << package << " in " << depends.out;
    // The game mixes its own sound: SDL2_mixer and the codecs it brings are no dependency.
    EXPECT_EQ(depends.out.find("libsdl2-mixer"), std::string::npos) << depends.out;

    const Result contents = shell("dpkg-deb -c " + quoted(debs[0]));
    ASSERT_EQ(contents.status, 0) << contents.out;
    const std::vector<std::string> files = {"./usr/games/zintaro",
                                            "./usr/share/zintaro/config/services.json",
                                            "./usr/share/applications/" + std::string(ZINTARO_APP_ID) + ".desktop",
                                            "./usr/share/man/man6/zintaro.6.gz",
                                            "./usr/share/doc/zintaro/copyright",
                                            "./usr/share/doc/zintaro/changelog.gz"};
    for (const std::string& file : files) EXPECT_NE(contents.out.find(file), std::string::npos) << file;
}

// Debian's own checks find nothing to say, down to warnings, and the program of an optimised build is
// built as Debian hardens its packages: position-independent, read-only relocations bound at start,
// stack protection and fortified calls. (A sanitizer or debug build's package is checked by lintian
// alone: its instrumented program is not the one shipped.)
TEST_F(InstalledGame, DebianPackagePassesLintianAndIsHardened) {
    if (!found("lintian") || !found("dpkg-deb") || !found("readelf")) {
        const char* missing = "lintian, dpkg-dev or binutils is not installed (scripts/setup.sh installs them)";
        if (test_support::inCi()) FAIL() << missing;
        GTEST_SKIP() << missing;
    }
    std::vector<fs::path> debs;
    ASSERT_NO_FATAL_FAILURE(makePackage(debs));
    const Result lintian = shell("lintian --fail-on error,warning --no-tag-display-limit " + quoted(debs[0]));
    EXPECT_EQ(lintian.status, 0) << lintian.out;
    std::istringstream lines(lintian.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;

    const fs::path unpacked = dir / "unpacked";
    ASSERT_EQ(shell("dpkg-deb -x " + quoted(debs[0]) + " " + quoted(unpacked)).status, 0);
    const std::string program = quoted(unpacked / "usr/games/zintaro");
    // The package depends on libcurl, which the program opens at its first exchange with a service: a
    // launch without one does not load it and what it brings.
    const Result needed = shell("readelf -dW " + program);
    EXPECT_NE(needed.out.find("(NEEDED)"), std::string::npos) << needed.out;
    EXPECT_EQ(needed.out.find("libcurl"), std::string::npos) << needed.out;

    if (!ZINTARO_HARDENED) return;
    const Result header = shell("readelf -hW " + program);
    EXPECT_NE(header.out.find("DYN ("), std::string::npos) << "position-independent: " << header.out;
    EXPECT_NE(shell("readelf -lW " + program).out.find("GNU_RELRO"), std::string::npos);
    EXPECT_NE(shell("readelf -dW " + program).out.find("BIND_NOW"), std::string::npos);
    const std::string symbols = shell("readelf --dyn-syms -W " + program).out;
    EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos);
    EXPECT_NE(symbols.find("_chk@"), std::string::npos) << "no fortified call";
}

}  // namespace
