// Numbers as text: the shortest decimal that reads back as the same float ("0.5", "8", "0.93").
#pragma once

#include <string>

namespace engine {

std::string shortestDecimal(float value);

}  // namespace engine
