// Text resources by path under assets/, without the file's extension.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::resources {

// The assets folder in use: $ZINTARO_ASSETS, else the first "assets" folder found beside or above the
// program, else an installed share/zintaro/assets. Found once, on first use.
const std::filesystem::path& assetsDirectory();
// Uses this folder from now on; an empty path makes the next use look for the folder again.
void setAssetsDirectory(const std::filesystem::path& directory);

// "XMLTranslations/English" reads assets/XMLTranslations/English.xml (or .json, .txt, or no
// extension). Absent resource, or a path that leaves the assets folder: nothing.
std::optional<std::string> loadText(std::string_view path);

// A file under assets/ by its relative path with extension (fonts, sounds); empty when absent.
std::filesystem::path file(std::string_view relativePath);

}  // namespace engine::resources
