// In CI (CI=true in the environment) the set-up has installed all that the window and install tests
// need, so there a test that would skip for want of it fails instead.
#pragma once

#include <cstdlib>
#include <string_view>

namespace test_support {

inline bool inCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace test_support
