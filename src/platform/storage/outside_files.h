// Files that anyone may have put where the game looks (a data folder, a cache, a path on the command
// line): read only when they are regular files no larger than a bound, and written so that a crash or a
// power cut leaves the old file or the new one, never a part.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

struct Read {
    std::optional<std::string> bytes;  // the whole file, when it was read
    std::string error;                 // else why not, for a line that names the file
};
// Reads the file whole if it is a regular file (a link to one counts) of at most mostBytes. A pipe, a
// device, a folder or a link to one is refused before it is opened for reading, so nothing blocks and
// nothing endless is read.
Read readRegular(const std::filesystem::path& file, std::size_t mostBytes);

// The temporary a durable write goes through: the file's name with this after it.
inline constexpr std::string_view kPartSuffix = ".part";
// Writes the bytes to FILE.part (or another suffix), makes them reach the disk, renames the part over the file and
// makes the rename reach the disk too. False (the part removed) when any of it fails.
bool writeDurably(const std::filesystem::path& file, std::string_view bytes, std::string_view partSuffix = kPartSuffix);
// Removes the parts a write killed between its write and its rename left in the folder; returns how many.
int removeLeftoverParts(const std::filesystem::path& folder);

}  // namespace engine::files
