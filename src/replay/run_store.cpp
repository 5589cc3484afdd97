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

constexpr const char* kExtension = ".zrun";

// "run-<started>-<n>-<metres>m.zrun": the name sorts by time, and says the distance.
bool parseName(const std::string& name, long long& started, int& n, int& metres) {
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
    for (const auto& item : std::filesystem::directory_iterator(folder(), ec)) {
        Entry e;
        e.file = item.path();
        if (parseName(e.file.filename().string(), e.started, e.n, e.metres)) out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        return a.started != b.started ? a.started > b.started : a.n > b.n;
    });
    return out;
}

void prune() {
    const std::vector<Entry> all = entries();
    std::set<std::filesystem::path> keep;
    for (std::size_t i = 0; i < all.size() && i < kKeepLast; ++i) keep.insert(all[i].file);
    std::vector<Entry> byMetres = all;
    std::stable_sort(byMetres.begin(), byMetres.end(),
                     [](const Entry& a, const Entry& b) { return a.metres > b.metres; });
    for (std::size_t i = 0; i < byMetres.size() && i < kKeepBest; ++i) keep.insert(byMetres[i].file);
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
    std::optional<std::filesystem::path> best;
    int bestMetres = -1;
    for (const Entry& e : entries()) {
        if (e.metres > bestMetres) {
            bestMetres = e.metres;
            best = e.file;
        }
    }
    return best;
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
