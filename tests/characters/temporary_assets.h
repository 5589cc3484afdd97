// A throw-away assets folder for one test, used as the game's assets folder while it lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/resources.h"

namespace zintaro::fixtures {

// Points the engine's assets directory at a new temporary folder that a test fills through write,
// then resets the setting and deletes the folder on destruction. Copying is barred because two
// owners would both delete it.
class TemporaryAssets {
public:
    TemporaryAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zintaro-characters-XXXXXX").string();
        // mkdtemp replaces the X characters inside pattern itself, so pattern is the folder's path
        // only after the call succeeds.
        if (mkdtemp(pattern.data())) root_ = pattern;
        engine::resources::setAssetsDirectory(root_);
    }
    ~TemporaryAssets() {
        engine::resources::setAssetsDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TemporaryAssets(const TemporaryAssets&) = delete;
    TemporaryAssets& operator=(const TemporaryAssets&) = delete;

    void write(const std::string& relativePath, const std::string& text) const {
        const std::filesystem::path file = root_ / relativePath;
        // An ofstream creates no folders, so "a/b.txt" needs "a" made first.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace zintaro::fixtures
