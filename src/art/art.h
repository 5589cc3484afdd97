// The game's own look and sound for the windowed presentation, made in code: the pose table, the
// synthesised clips, the painted textures and the titles of the local kits' screens.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/achievements.h"
#include "platform/render/presentation.h"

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

// The poses of the game's figures, as the pose table and the joint angles below name them: the first two
// are the engine's own (a stopped and a playing animator).
enum Pose : engine::presentation::Pose {
    Idle = engine::presentation::kStill,
    Run = engine::presentation::kMoving,
    RunWithBall,
    Pass,
    FallForward,
    FallBackward,
    Lament,
    SlideTackle,
    Celebrate,
    // Standing still: keeping a ball up on alternate feet, and a pass from a standing start.
    Juggle,
    Kick,
};
inline constexpr int kPoseCount = Kick + 1;

std::vector<engine::presentation::PoseRule> poses();
// The joints of `pose`, `poseTime` animated seconds after it began, `cycleTime` seconds into the stride.
engine::presentation::JointAngles poseAngles(engine::presentation::Pose pose, float poseTime, float cycleTime);
std::vector<std::pair<std::string, std::function<engine::presentation::Clip()>>> sounds();
std::vector<std::pair<std::string, std::function<engine::presentation::Texture()>>> textures();
engine::presentation::AchievementTitles achievementTitles();
// What each configured achievement slot rewards, in slot order: the titles are made from these.
struct AchievementSlot {
    enum class Kind { RunMetres, TotalMetres, Characters };
    Kind kind;
    int amount;  // metres in one run, metres in all, or characters unlocked
};
std::vector<AchievementSlot> achievementSlots();
// The name the game reports its sign-in achievement under.
inline constexpr const char* kSignInAchievement = achievements::kSignInAchievement;
// 12345 as "12,345" with a separator of ",".
std::string groupedDigits(int value, std::string_view separator);

// The video's picture: a short advert of the game, `seconds` into it.
void videoPicture(float seconds, bool reducedMotion, std::vector<engine::presentation::PictureShape>& shapes);

}  // namespace zintaro::art
