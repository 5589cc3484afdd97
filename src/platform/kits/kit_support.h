// What every local kit shares: answers on a later frame, the record of calls, atomic data files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::kits {

// Runs `call` on the main thread at the start of the frame `frames` frames from now (at least one),
// unless `alive` has expired by then: a kit or an ad that is gone never answers. Without a world
// there is no later frame, and the call is dropped.
void answerLater(int frames, std::weak_ptr<void> alive, std::function<void()> call);

// Records a call the game made (or an event a kit raised) in the trace as
// {"ev":"kit","kit":KIT,"op":OP,"args":[...]} and as one line of "kit_calls.jsonl" in the data
// directory (kept small, below). Callers never pass keys or identifiers of the configuration.
void recordCall(std::string_view kit, std::string_view op, const std::vector<std::string>& args = {});

// The file the calls are recorded in. Once it holds kMostCallRecordBytes it becomes the older record
// (replacing the one before), and a new one begins: the two stay under twice that.
inline constexpr std::uintmax_t kMostCallRecordBytes = 256u << 10;
std::filesystem::path callRecordFile();
std::filesystem::path olderCallRecordFile();

// Writes beside the target and renames over it, so a crash leaves the old file or the new one.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace engine::kits
