// The shortest decimal of a float, through to_chars where the C++ library has it for floats.
#include "platform/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string shortestDecimal(float value) {
#if defined(__cpp_lib_to_chars)
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) return std::string(buffer, end);
#endif
    return detail::shortestDecimalByPrintf(value);
}

namespace detail {

// As to_chars does it: the fewest significant digits that read back as the same float, written in fixed
// or scientific notation, whichever is shorter (fixed on a tie; a whole number in fixed notation is exact).
std::string shortestDecimalByPrintf(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0.0f ? "-inf" : "inf";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    for (int decimals = 0; decimals <= 8; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*e", decimals, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    const std::string scientific = buffer;  // like "-1.2345679e+08"
    const bool negative = scientific.front() == '-';
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (scientific[i] != '.') digits += scientific[i];
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());

    std::string fixed;
    if (exponent >= count - 1) {
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = buffer;
    } else if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    std::string sci = digits.substr(0, 1);
    if (count > 1) sci += "." + digits.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    sci += std::string("e") + (exponent < 0 ? "-" : "+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    return (negative ? "-" : "") + (fixed.size() <= sci.size() ? fixed : sci);
}

}  // namespace detail

}  // namespace engine
