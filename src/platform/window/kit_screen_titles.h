// Readable titles for the achievements on the local games service's screen, and numbers as players read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::kit_overlay {

// A real games service shows the titles registered with it. The local one knows only which slot an
// identifier fills (its place in `slotIds`, the configured list), so it names each slot after what the
// slot rewards. Identifiers are configuration and are never part of a title; an identifier in no slot
// is named after its `position` on the screen.
std::string achievementTitle(std::string_view id, const std::vector<std::string>& slotIds, std::size_t position);

// 12345 as "12,345".
std::string groupedDigits(std::int64_t value);

}  // namespace engine::kit_overlay
