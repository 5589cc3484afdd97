// Test fixture for starting the game program as a separate process in a scratch folder and reading
// what it printed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/temporary_folder.h"

namespace zintaro::testing {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

class ProgramLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::temporaryFolder("zintaro-program");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    static std::string slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs `program args --data-dir data` with standard input from `input`; `program` may start with
    // an environment for it ("env NAME=value ... /path/zintaro").
    ProgramResult launch(const std::string& args, const std::filesystem::path& data,
                         const std::string& input = "/dev/null", const std::string& program = ZINTARO_PROGRAM) {
        const std::filesystem::path out = dir / "out.txt", err = dir / "err.txt";
        const std::string cmd = program + " " + args + " --data-dir " + data.string() + " >" + out.string() + " 2>" +
                                err.string() + " <" + input;
        const int raw = std::system(cmd.c_str());
        ProgramResult r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    std::filesystem::path dir;
};

}  // namespace zintaro::testing
