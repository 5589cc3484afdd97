// The local kits' screens in the player's language: their lines and the achievements' titles looked up
// in the translation dictionary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/render/presentation.h"

namespace zintaro {

// The line's text in the dictionary's language; empty when the dictionary has none (the screen then
// keeps its English).
std::string kitLineInPlayersLanguage(engine::presentation::KitLine line);

// The achievements' titles in the dictionary's language, by slot and by the name the game reports one
// under; empty when it has none.
std::string achievementSlotInPlayersLanguage(std::size_t slot);
std::string achievementNameInPlayersLanguage(std::string_view id);

// The game's table of looks with the kits' screens speaking the player's language.
void speakPlayersLanguage(engine::presentation::Table& table);

}  // namespace zintaro
