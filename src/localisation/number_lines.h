// Translated lines that carry a number: "{0}" in the translation stands for it ("Record: {0}").
#pragma once

#include <string>
#include <string_view>

namespace zintaro {

// The translation of `key`, or `untranslated` (the game's own wording) when the dictionary has none or
// the translation has no "{0}".
std::string numberLine(std::string_view key, std::string_view untranslated);
// The line with its "{0}" replaced by the number.
std::string withNumber(std::string_view line, int number);

}  // namespace zintaro
