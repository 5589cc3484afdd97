// Finding the assets folder and reading text resources from it, never outside it.
#include "platform/resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log.h"

namespace engine::resources {

namespace fs = std::filesystem;

namespace {

// Finds the assets folder and serves files beneath it by relative path. The folder is cached in
// chosenDirectory, where empty means not chosen yet: assetsDirectory fills it on demand and
// setAssetsDirectory overwrites it. loadText and file check the requested path before they ask for
// that folder, so a refused path never starts the search. No lock guards the cached folder, so its
// first use or a change must not overlap other calls.
fs::path chosenDirectory;

fs::path programDirectory() {
    std::error_code ec;
    // The link names the running executable, so the folder does not depend on where the program
    // was started; the working directory stands in only when the link cannot be read.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : program.parent_path();
}

fs::path findAssetsDirectory() {
    // A variable set to an empty text counts as unset. A non-empty one is taken as it stands,
    // without a check that the folder exists.
    if (const char* fromEnvironment = std::getenv("ZINTARO_ASSETS"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    const fs::path programDir = programDirectory();
    const fs::path candidates[] = {programDir / "assets", programDir / ".." / "assets",
                                   programDir / ".." / ".." / "assets",
                                   programDir / ".." / "share" / "zintaro" / "assets"};
    std::error_code ec;
    for (const fs::path& candidate : candidates)
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    log::warning("resources: no assets folder found near " + programDir.string());
    return programDir / "assets";
}

// Resource paths come from data files and scripts, so one that could reach outside the assets
// folder is refused rather than resolved.
bool isSafeRelativePath(std::string_view text) {
    if (text.empty() || text.find('\0') != std::string_view::npos) return false;
    const fs::path path(text);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Whole components are compared, so "a..b/c" passes, while "a/../b" is refused although it
    // would stay inside.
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

const fs::path& assetsDirectory() {
    if (chosenDirectory.empty()) chosenDirectory = findAssetsDirectory();
    return chosenDirectory;
}

void setAssetsDirectory(const fs::path& directory) { chosenDirectory = directory; }

std::optional<std::string> loadText(std::string_view path) {
    if (!isSafeOrLogged(path)) return std::nullopt;
    const std::string base = (assetsDirectory() / fs::path(path)).string();
    for (const char* extension : {".xml", ".json", ".txt", ""}) {
        // The extension is added to the text, never swapped: "a.b" tries "a.b.xml", "a.b.json",
        // "a.b.txt" and last "a.b" itself.
        const fs::path candidate = base + extension;
        if (!isRegularFile(candidate)) continue;
        std::ifstream in(candidate, std::ios::binary);
        std::string content;
        if (in.is_open()) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
