// The recorded runs kept in the data directory's runs/: the last 50 and the best 10, each written whole
// or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay/run_record.h"

namespace zintaro::run_store {

inline constexpr std::size_t kKeepLast = 50;
inline constexpr std::size_t kKeepBest = 10;

std::filesystem::path folder();

// Writes the run (packed) under a new name, then forgets runs that are neither among the last 50 nor
// the best 10 that read. Returns the file, or nothing when it could not be written or lies outside RunLimits
// (logged).
std::optional<std::filesystem::path> save(const RunRecord& run);

struct StoredRun {
    std::filesystem::path file;
    int metres = 0;
};
// Every stored run, the newest first, with the metres its name carries.
std::vector<StoredRun> list();

// The file of the longest stored run that reads, if any: a file that does not read is skipped with a
// warning naming it (and removed by the next pruning), whatever the metres in its name.
std::optional<std::filesystem::path> bestFile();

// The run imported from a friend's text (one at a time; never pruned).
std::filesystem::path importedFile();

// Reads a recorded run from a file (packed or plain text).
ParsedRun load(const std::filesystem::path& file);

// Writes the bytes to the file through FILE.part, flushed to the disk, and a rename, so a crash or a power
// cut leaves the old or the new.
bool writeAtomically(const std::filesystem::path& file, const std::string& bytes);
// Removes the .part files a write killed before its rename left behind (at the start).
void removeLeftovers();

}  // namespace zintaro::run_store
