// A fresh, empty folder of a test's own under the system's temporary folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

// Named `prefix` and six random characters ("zintaro-run-XXXXXX"); empty when none can be made.
inline std::filesystem::path temporaryFolder(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace test_support
