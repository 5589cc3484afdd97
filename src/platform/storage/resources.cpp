// Finding the assets folder and reading text resources from it, never outside it.
#include "platform/storage/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/log.h"

namespace engine::resources {

namespace fs = std::filesystem;

namespace {

// Works out which folder holds the assets and serves files beneath it by relative path.
// searchOfThisProgram gathers the inputs, assetsCandidates turns them into an ordered list without
// touching the disk, and firstHoldingAssets picks the first folder with the sign file in it. The
// choice stays in chosenDirectory, where empty means not chosen yet, so assetsDirectory searches
// on first use or after an empty path was set. loadText and file check the requested path before
// they ask for that folder. No lock guards the choice, so changing it must not overlap other
// calls.
fs::path chosenDirectory;

fs::path programDirectory() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : program.parent_path();
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "a/b/../c/" is "a/c": the same folder is written one way only.
fs::path normalFolder(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    // A trailing slash leaves an empty file name, so "a/c/" gives way to its parent path "a/c"; a
    // root is returned as it is.
    return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

std::string joined(const std::vector<fs::path>& folders) {
    std::string text;
    for (const fs::path& folder : folders) text += (text.empty() ? "" : ", ") + folder.string();
    return text;
}

// Resource paths come from data files and scripts, so one that could reach outside the assets
// folder is refused rather than resolved.
bool isSafeRelativePath(std::string_view text) {
    if (text.empty() || text.find('\0') != std::string_view::npos) return false;
    const fs::path path(text);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Whole components are compared: "a..b/c" passes, while "a/../b" is refused although it would
    // stay inside.
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

bool isSafeOrLogged(std::string_view text) {
    if (isSafeRelativePath(text)) return true;
    std::string shown;
    for (char c : text) shown += (c == '\0') ? '?' : c;
    log::warning("resources: refused the path \"" + shown + "\"");
    return false;
}

bool isRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

AssetsSearch searchOfThisProgram() {
    return {environment("ZINTARO_ASSETS"), programDirectory(), environment("XDG_DATA_DIRS")};
}

std::vector<fs::path> assetsCandidates(const AssetsSearch& search) {
    // With the variable set the list has this one entry, so a wrong value ends in
    // assetsDirectory's error line rather than in another folder's assets.
    if (!search.fromEnvironment.empty()) return {normalFolder(search.fromEnvironment)};
    const fs::path& programDir = search.programDirectory;
    std::vector<fs::path> found = {programDir / "assets", programDir / ".." / "assets",
                                   programDir / ".." / ".." / "assets", programDir / ".." / "share" / "zintaro"};
    // As the XDG base directory rules say: relative entries are ignored, and an empty list means the default.
    const std::string dataDirs =
        search.dataDirectories.empty() ? "/usr/local/share:/usr/share" : search.dataDirectories;
    // "/a::/b" gives "/a", an empty piece and "/b"; the empty one is not absolute and is dropped.
    // After the last piece start is one past the size, which ends the loop.
    for (std::size_t start = 0; start <= dataDirs.size();) {
        std::size_t end = dataDirs.find(':', start);
        if (end == std::string::npos) end = dataDirs.size();
        const fs::path dataDir(dataDirs.substr(start, end - start));
        if (dataDir.is_absolute()) found.push_back(dataDir / "zintaro");
        start = end + 1;
    }
    std::vector<fs::path> unique;
    for (fs::path& candidate : found) {
        fs::path normal = normalFolder(candidate);
        // Compared in normal form, as two candidates can name one folder: for a program in
        // /usr/bin, both its ../share/zintaro and the /usr/share entry give /usr/share/zintaro.
        // The first one stays, which keeps the order of preference.
        if (std::find(unique.begin(), unique.end(), normal) == unique.end()) unique.push_back(std::move(normal));
    }
    return unique;
}

std::vector<fs::path> defaultAssetsCandidates() {
#ifdef __EMSCRIPTEN__
    // The browser build packs them into its file system there.
    return {fs::path("/assets")};
#else
    return assetsCandidates(searchOfThisProgram());
#endif
}

std::optional<fs::path> firstHoldingAssets(const std::vector<fs::path>& candidates) {
    for (const fs::path& candidate : candidates)
        if (isRegularFile(candidate / fs::path(kAssetsSign))) return candidate;
    return std::nullopt;
}

bool useFirstHoldingAssets(const std::vector<fs::path>& candidates) {
    const std::optional<fs::path> found = firstHoldingAssets(candidates);
    if (found) chosenDirectory = *found;
    return found.has_value();
}

const fs::path& assetsDirectory() {
    if (!chosenDirectory.empty()) return chosenDirectory;
    const std::vector<fs::path> candidates = defaultAssetsCandidates();
    if (!useFirstHoldingAssets(candidates)) {
        log::error("resources: no assets folder (one with " + std::string(kAssetsSign) + ") in " + joined(candidates));
        // Stored although it lacks the sign file, so that later calls repeat neither the search
        // nor the error line. The default list has at least one entry in either build, so there is
        // a front to take.
        chosenDirectory = candidates.front();
    }
    return chosenDirectory;
}

void setAssetsDirectory(const fs::path& directory) { chosenDirectory = directory; }

std::optional<std::string> loadText(std::string_view path) {
    if (!isSafeOrLogged(path)) return std::nullopt;
    const std::string base = (assetsDirectory() / fs::path(path)).string();
    for (const char* extension : {".xml", ".json", ".txt", ""}) {
        const fs::path candidate = base + extension;
        if (!isRegularFile(candidate)) continue;
        std::ifstream in(candidate, std::ios::binary);
        std::string content;
        if (in.is_open()) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A match that cannot be read ends the lookup; going on to the next extension would hide
        // the failure behind another file.
        if (!in.is_open() || in.bad()) {
            log::error("resources: cannot read " + candidate.string());
            return std::nullopt;
        }
        return content;
    }
    return std::nullopt;
}

fs::path file(std::string_view relativePath) {
    if (!isSafeOrLogged(relativePath)) return {};
    fs::path candidate = assetsDirectory() / fs::path(relativePath);
    return isRegularFile(candidate) ? candidate : fs::path();
}

}  // namespace engine::resources
