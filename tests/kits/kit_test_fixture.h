// A test world with its own data directory, settings store, captured trace and freshly started kits.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/kits/kit_config.h"
#include "platform/kits/local_kits.h"

namespace kit_test {

using Json = engine::trace::Json;

// Gives each test a clean start for state that the whole process shares: an emptied data
// directory, settings opened on it, a trace kept in memory, reloaded configuration and stopped
// kits. A test writes its settings, calls startKits, uses the kits and moves time on with
// runFrames. The results are read back from the trace, which is gathered as text, parsed line by
// line as JSON and reduced to short strings that tests can compare or count.
class KitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEchoToStandardError(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would turn the directory name
        // into nested directories.
        for (char& c : name)
            if (c == '/') c = '_';
        dataDir = std::filesystem::temp_directory_path() / ("zintaro-kits-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::device::setDataDirectory(dataDir);
        // A failure here skips the test body, but GoogleTest still calls TearDown.
        ASSERT_TRUE(engine::settings::open(dataDir));
        engine::trace::captureToMemory();
        engine::kits::config::clearOverrides();
        engine::kits::config::reload();
        engine::kits::stopLocalKits();
    }

    void TearDown() override {
        // The kits stop first, while the settings and the trace are still open.
        engine::kits::stopLocalKits();
        engine::kits::config::clearOverrides();
        engine::settings::close();
        engine::trace::close();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The kits read their switches when they start: set the settings first.
    void startKits() { engine::kits::startLocalKits(); }

    void runFrames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.runFrame(seconds);
    }

    // Everything traced so far (kept, so later calls see the earlier events too).
    const std::string& traceText() {
        // The returned reference is to the member, so a later call lengthens text that a caller
        // still refers to.
        traced += engine::trace::takeCaptured();
        return traced;
    }

    std::vector<Json> traceEvents() {
        std::vector<Json> events;
        std::istringstream lines(traceText());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) events.push_back(Json::parse(line));
        return events;
    }

    // The kit events of one kit as "op" or "op:arg1,arg2".
    std::vector<std::string> kitOps(const std::string& kit, bool withArgs = false) {
        std::vector<std::string> ops;
        for (const Json& e : traceEvents()) {
            if (e["ev"] != "kit" || e["kit"] != kit) continue;
            std::string op = e["op"].get<std::string>();
            // Arguments ["Finish_Game", "12"] of the op "event" give "event:Finish_Game,12". They
            // must be JSON strings, since get throws for a number.
            if (withArgs && !e["args"].empty()) {
                op += ":";
                for (std::size_t i = 0; i < e["args"].size(); ++i)
                    op += (i ? "," : "") + e["args"][i].get<std::string>();
            }
            ops.push_back(op);
        }
        return ops;
    }

    int countOp(const std::string& kit, const std::string& op) {
        int n = 0;
        for (const std::string& o : kitOps(kit)) n += o == op ? 1 : 0;
        return n;
    }

    // A file that can't be opened reads as empty text.
    std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dataDir;
    std::string traced;
    engine::World world;
};

}  // namespace kit_test
