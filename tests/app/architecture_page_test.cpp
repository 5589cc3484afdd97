// The architecture page lists the script's commands exactly as the parser's table has them, in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/script.h"

namespace {

// The command forms of the page's script block: each line up to the blanks before its description.
std::vector<std::string> formsOnThePage() {
    std::ifstream page(std::filesystem::path(ZINTARO_SOURCE_DIR) / "docs" / "ARCHITECTURE.md");
    std::vector<std::string> forms;
    std::string line;
    bool inSection = false, inBlock = false;
    while (std::getline(page, line)) {
        if (line.starts_with("## ")) inSection = line == "## Script";
        if (!inSection) continue;
        if (line.starts_with("```")) {
            if (inBlock) break;
            inBlock = true;
            continue;
        }
        if (!inBlock || line.empty()) continue;
        const std::size_t gap = line.find("  ");
        forms.push_back(line.substr(0, gap));
    }
    return forms;
}

TEST(ArchitecturePage, ListsEveryScriptCommandAsTheParserHasIt) {
    const std::vector<std::string> page = formsOnThePage();
    ASSERT_FALSE(page.empty()) << "no script block under \"## Script\" in docs/ARCHITECTURE.md";
    EXPECT_EQ(page, zintaro::app::scriptCommandForms());
}

}  // namespace
