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

// The painted pitch covers this many metres across and along in one repeat, centred on the middle of the
// pitch, with its touchlines this far either side of the middle.
inline constexpr float kPitchRepeatAcross = 28.0f;
inline constexpr float kPitchRepeatAlong = 10.5882f;
inline constexpr float kTouchline = 11.0f;
// The board faces: rows of one texture, one row per advertiser.
inline constexpr int kBoardTiles = 8;
// The crowd: one seamless stretch of a stand, kCrowdColumns spectators across (half a metre each) and
// kCrowdTiles rows up, each cell a row's visible band with room above the head for a hop.
inline constexpr int kCrowdTiles = 16;
inline constexpr int kCrowdColumns = 16;

std::vector<engine::presentation::PoseRule> poses();
std::vector<std::pair<std::string, std::function<engine::presentation::Clip()>>> sounds();
std::vector<std::pair<std::string, std::function<engine::presentation::Texture()>>> textures();
engine::presentation::AchievementTitles achievementTitles();

}  // namespace zintaro::art
