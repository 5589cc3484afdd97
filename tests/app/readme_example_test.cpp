// The README's headless example runs as written, from a checkout: its script is in the repository and
// the trace it writes shows the run and the state dumped at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/program_launch.h"

namespace {

// The example's command line under "## Headless runs", without the program's name.
std::string headlessExampleArguments() {
    std::ifstream readme(std::filesystem::path(ZINTARO_SOURCE_DIR) / "README.md");
    const std::string program = "    build/zintaro ";
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## ")) inSection = line == "## Headless runs";
        if (inSection && line.starts_with(program)) return line.substr(program.size());
    }
    return "";
}

class ReadmeExample : public zintaro::testing::ProgramLaunchTest {};

TEST_F(ReadmeExample, TheHeadlessExampleRunsAsWritten) {
    const std::string arguments = headlessExampleArguments();
    ASSERT_FALSE(arguments.empty()) << "no build/zintaro line under \"## Headless runs\" in README.md";
    const zintaro::testing::ProgramResult r =
        launch(arguments, dir / "data", "/dev/null",
               "cd '" + std::string(ZINTARO_SOURCE_DIR) + "' && " + std::string(ZINTARO_PROGRAM));
    ASSERT_EQ(r.status, 0) << arguments << "\n" << r.err;
    EXPECT_NE(r.out.find(R"("ev":"scene","name":"gameplay")"), std::string::npos) << r.out.substr(0, 400);
    // The dump at the script's end finds the run started by its first tap.
    nlohmann::json dump;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (line.find(R"("ev":"dump")") != std::string::npos) dump = nlohmann::json::parse(line);
    ASSERT_TRUE(dump.is_object()) << "the example's script ends with a dump";
    bool found = false;
    for (const nlohmann::json& o : dump["objects"])
        if (o["components"].contains("ControladorJuego")) {
            found = true;
            EXPECT_EQ(o["components"]["ControladorJuego"]["pause"], false) << "the tap started the run";
        }
    EXPECT_TRUE(found) << "no run controller in the dump";
}

}  // namespace
