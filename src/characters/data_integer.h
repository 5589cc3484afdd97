// The integer rule of the character data files: an optionally signed decimal number with blanks around.
#pragma once

#include <cstdint>
#include <string_view>

namespace zintaro {

// The number written in text, or 0 when the text is anything else (a unit after the number, a
// decimal point, nothing at all) or lies outside the 32-bit signed range. Blanks are space, tab,
// line feed, vertical tab, form feed and carriage return, before and after the number only.
std::int32_t dataFileInteger(std::string_view text);

}  // namespace zintaro
