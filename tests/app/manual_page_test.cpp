// The manual page describes every option --help lists, and none that the program does not take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/options.h"

namespace {

using Names = std::set<std::string>;

// Every "--name" written in the text (man's "\-\-" read as "--").
Names optionNames(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    Names names;
    const std::regex option(R"((^|[^-\w])(--[a-z][a-z-]*))");
    for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i) names.insert((*i)[2]);
    return names;
}

// The text of one section (".SH NAME" up to the next ".SH") of the page's source.
std::string manualSection(const std::string& name) {
    std::ifstream page(std::filesystem::path(ZINTARO_SOURCE_DIR) / "packaging" / "zintaro.6.in");
    std::ostringstream section;
    bool inside = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".SH ")) inside = line == ".SH " + name;
        if (inside) section << line << '\n';
    }
    return section.str();
}

TEST(ManualPage, DescribesEveryOptionOfHelp) {
    const Names help = optionNames(zintaro::app::usageText());
    ASSERT_TRUE(help.contains("--headless") && help.contains("--version")) << "the option names are read";
    EXPECT_EQ(optionNames(manualSection("OPTIONS")), help);
}

}  // namespace
