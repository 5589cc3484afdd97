// The local kits' screens in the player's language: their lines looked up in the translation dictionary.
#pragma once

#include <string>

#include "platform/presentation.h"

namespace zintaro {

// The line's text in the dictionary's language; empty when the dictionary has none (the screen then
// keeps its English).
std::string kitLineInPlayersLanguage(engine::presentation::KitLine line);

}  // namespace zintaro
