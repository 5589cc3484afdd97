// Numbers as text: the shortest decimal that reads back as the same float ("0.5", "8", "0.93").
#pragma once

#include <string>

namespace engine {

std::string shortestDecimal(float value);

namespace detail {
// The same text without floating-point to_chars, which the browser build's C++ library lacks.
std::string shortestDecimalByPrintf(float value);
}  // namespace detail

}  // namespace engine
