// The architecture page lists the script's commands exactly as the parser's table has them, and the
// command line's options as --help prints them, in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/script.h"

namespace {

// The lines of the first block under a heading of the page.
std::vector<std::string> blockUnder(const std::string& heading) {
    std::ifstream page(std::filesystem::path(ZINTARO_SOURCE_DIR) / "docs" / "ARCHITECTURE.md");
    std::vector<std::string> forms;
    std::string line;
    bool inSection = false, inBlock = false;
    while (std::getline(page, line)) {
        if (line.starts_with("## ")) inSection = line == heading;
        if (!inSection) continue;
        if (line.starts_with("```")) {
            if (inBlock) break;
            inBlock = true;
            continue;
        }
        if (!inBlock || line.empty()) continue;
        forms.push_back(line);
    }
    return forms;
}

TEST(ArchitecturePage, ListsEveryScriptCommandAsTheParserHasIt) {
    std::vector<std::string> forms;
    // Each line up to the blanks before its description.
    for (const std::string& line : blockUnder("## Script")) forms.push_back(line.substr(0, line.find("  ")));
    ASSERT_FALSE(forms.empty()) << "no script block under \"## Script\" in docs/ARCHITECTURE.md";
    EXPECT_EQ(forms, zintaro::app::scriptCommandForms());
}

TEST(ArchitecturePage, ListsTheOptionsAsHelpPrintsThem) {
    std::vector<std::string> help;
    std::istringstream usage(zintaro::app::usageText());
    std::string line;
    std::getline(usage, line);  // "usage: zintaro [options]"
    while (std::getline(usage, line)) help.push_back(line.substr(line.find_first_not_of(' ')));
    EXPECT_EQ(blockUnder("## Command line"), help);
}

}  // namespace
