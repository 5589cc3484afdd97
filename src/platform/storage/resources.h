// Text resources by path under assets/, without the file's extension.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::resources {

// A folder holds the assets when this file is in it (the kits' configuration, which every build ships).
inline constexpr std::string_view kAssetsSign = "config/services.json";

// What the search for the assets folder depends on, taken from the running program by default.
struct AssetsSearch {
    std::string fromEnvironment;             // $ZINTARO_ASSETS; when set, the only folder tried
    std::filesystem::path programDirectory;  // the folder of the running program
    std::string dataDirectories;             // $XDG_DATA_DIRS; empty: /usr/local/share:/usr/share
};
AssetsSearch searchOfThisProgram();

// The folders that may hold the assets, best first, each once: $ZINTARO_ASSETS alone when set;
// else "assets" beside the program and one and two folders above it (a build tree), the installed
// data folder ../share/zintaro of the program's prefix, then zintaro under each absolute folder of
// $XDG_DATA_DIRS.
std::vector<std::filesystem::path> assetsCandidates(const AssetsSearch& search);
// The candidates for this program. A build whose assets sit elsewhere (a packed file system) gives its own here.
std::vector<std::filesystem::path> defaultAssetsCandidates();
// The first candidate that holds the assets, or none.
std::optional<std::filesystem::path> firstHoldingAssets(const std::vector<std::filesystem::path>& candidates);
// Uses the first candidate that holds the assets; false (and nothing changed) when none does.
bool useFirstHoldingAssets(const std::vector<std::filesystem::path>& candidates);

// The assets folder in use: set, or else the first default candidate that holds the assets (found
// once, on first use; when none does, an error line and the first candidate).
const std::filesystem::path& assetsDirectory();
// Uses this folder from now on; an empty path makes the next use look for the folder again.
void setAssetsDirectory(const std::filesystem::path& directory);

// "XMLTranslations/English" reads assets/XMLTranslations/English.xml (or .json, .txt, or no
// extension). Absent resource, or a path that leaves the assets folder: nothing.
std::optional<std::string> loadText(std::string_view path);

// A file under assets/ by its relative path with extension (fonts, sounds); empty when absent.
std::filesystem::path file(std::string_view relativePath);

}  // namespace engine::resources
