// The game's own look and sound for the windowed presentation, made in code: the pose table, the
// synthesised clips, the painted textures and the titles of the local kits' screens.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/presentation.h"

namespace zintaro::art {

// Everything below in one table, with the window's title; the program installs it before the window opens.
engine::presentation::Table table();

std::vector<engine::presentation::PoseRule> poses();
std::vector<std::pair<std::string, std::function<engine::presentation::Clip()>>> sounds();
std::vector<std::pair<std::string, std::function<engine::presentation::Texture()>>> textures();
engine::presentation::AchievementTitles achievementTitles();

}  // namespace zintaro::art
