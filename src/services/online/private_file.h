// Files only their owner may read (the online install's token, its run tokens), written whole or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zintaro::online {

// Writes through FILE.part created with owner-only permissions, flushed to the disk before the rename,
// so that a kill or a power cut leaves the old contents or the new.
bool writePrivateFile(const std::filesystem::path& file, std::string_view bytes);
// The contents, or nothing when the file is absent or not a regular file.
std::optional<std::string> readPrivateFile(const std::filesystem::path& file);

}  // namespace zintaro::online
