// Naming, writing, listing and pruning the stored runs.
#include "replay/run_store.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/storage/outside_files.h"

namespace zintaro::run_store {

namespace {

// Keeps runs as files whose names carry the start time, a number and the metres, so listing,
// finding the longest and pruning work from names alone and open no file. Saving picks a free
// name, writes through a temporary file, then prunes. The folder is read afresh on each call, so
// there is no cached list to keep in step. The imported run's name does not fit the pattern, which
// keeps it out of the list, the best and the pruning.
constexpr const char* kExtension = ".zrun";

// "run-<started>-<n>-<metres>m.zrun": the name sorts by time, and says the distance.
bool parseName(const std::string& name, long long& started, int& n, int& metres) {
    // Six characters are read where the extension has five, so a longer ending shows:
    // "….zrun.part" gives ".zrun." and is refused, which keeps half-written files out of the list.
    char tail[8] = {};
    return std::sscanf(name.c_str(), "run-%lld-%d-%dm%6s", &started, &n, &metres, tail) == 4 &&
           std::string(tail) == kExtension;
}

struct Entry {
    std::filesystem::path file;
    long long started = 0;
    int n = 0;
    int metres = 0;
};

std::vector<Entry> entries() {
    std::vector<Entry> out;
    std::error_code ec;
    // With the error code, a folder that does not exist yet gives an empty list instead of an
    // exception.
    for (const auto& item : std::filesystem::directory_iterator(folder(), ec)) {
        Entry e;
        e.file = item.path();
        if (parseName(e.file.filename().string(), e.started, e.n, e.metres)) out.push_back(e);
    }
    // Newest first; within one second the higher number is the later run. prune and list rely on
    // this order.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.started != b.started ? a.started > b.started : a.n > b.n;
    });
    return out;
}

// The stored runs, the longest first (by the metres in their names; the newest first among equals).
std::vector<Entry> byMetres(const std::vector<Entry>& all) {
    std::vector<Entry> out = all;
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.metres > b.metres; });
    return out;
}

// One line a launch for each run file that cannot be read.
void warnUnreadable(const std::filesystem::path& file, const std::string& why) {
    static std::set<std::filesystem::path> told;
    if (told.insert(file).second) engine::log::warning("runs: " + file.filename().string() + " is skipped: " + why);
}

void prune() {
    const std::vector<Entry> all = entries();
    std::set<std::filesystem::path> keep;
    for (std::size_t i = 0; i < all.size() && i < kKeepLast; ++i) keep.insert(all[i].file);
    // The best are the longest runs that read: a damaged file met on the way is removed, whatever its name says.
    std::size_t best = 0;
    for (const Entry& e : byMetres(all)) {
        if (best == kKeepBest) break;
        const ParsedRun run = load(e.file);
        if (run.run) {
            keep.insert(e.file);
            ++best;
            continue;
        }
        engine::log::warning("runs: " + e.file.filename().string() + " cannot be read (" + run.error +
                             "); it is removed");
        keep.erase(e.file);
        std::error_code ec;
        std::filesystem::remove(e.file, ec);
    }
    for (const Entry& e : all) {
        if (keep.count(e.file)) continue;
        std::error_code ec;
        std::filesystem::remove(e.file, ec);
    }
}

}  // namespace

std::filesystem::path folder() { return engine::device::dataDirectory() / "runs"; }

bool writeAtomically(const std::filesystem::path& file, const std::string& bytes) {
    // A run imported before any run of one's own was recorded finds no runs/ folder yet.
    if (file.has_parent_path()) {
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // On the disk before the rename, as the stored settings are: a power cut leaves the old or the new.
    if (!engine::files::writeDurably(file, bytes)) return false;
    engine::device::persistData();
    return true;
}

void removeLeftovers() {
    const int removed = engine::files::removeLeftoverParts(folder());
    if (removed > 0)
        engine::log::info("runs: removed " + std::to_string(removed) + " run file(s) cut short by a crash");
}

std::optional<std::filesystem::path> save(const RunRecord& run) {
    // Never a file the reader would refuse.
    if (const std::string outside = outsideLimits(run); !outside.empty()) {
        engine::log::error("runs: the run of " + std::to_string(run.metres) + " m is not kept: " + outside);
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder(), ec);
    std::filesystem::path file;
    for (int n = 0;; ++n) {
        char name[96];
        std::snprintf(name, sizeof name, "run-%012lld-%d-%dm%s", static_cast<long long>(run.startedAt), n, run.metres,
                      kExtension);
        file = folder() / name;
        // Another run of the same second may hold any number; the next free one keeps the order.
        bool taken = false;
        for (const Entry& e : entries())
            if (e.started == run.startedAt && e.n >= n) taken = true;
        if (!taken) break;
    }
    if (!writeAtomically(file, pack(run))) {
        engine::log::error("runs: cannot write " + file.string());
        return std::nullopt;
    }
    prune();
    return file;
}

std::filesystem::path importedFile() { return folder() / "imported.zrun"; }

std::vector<StoredRun> list() {
    std::vector<StoredRun> out;
    for (const Entry& e : entries()) out.push_back({e.file, e.metres});
    return out;
}

std::optional<std::filesystem::path> bestFile() {
    for (const Entry& e : byMetres(entries())) {
        const ParsedRun run = load(e.file);
        if (run.run) return e.file;
        warnUnreadable(e.file, run.error);
    }
    return std::nullopt;
}

ParsedRun load(const std::filesystem::path& file) {
    // Anyone may have put anything here: only a regular file of a run's size at most is read.
    engine::files::Read read = engine::files::readRegular(file, RunLimits::kMostFileBytes);
    if (!read.bytes) {
        ParsedRun r;
        r.error = read.error;
        return r;
    }
    const std::string content = std::move(*read.bytes);
    // A friend's shared text saved to a file reads as well.
    const bool shared =
        !content.empty() &&
        content.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_ \r\n\t") ==
            std::string::npos;
    if (shared) return fromShareText(content, ZINTARO_VERSION);
    return unpack(content, ZINTARO_VERSION);
}

}  // namespace zintaro::run_store
