// What a game hands the windowed presentation: how its animators pose figures, the sounds its clips
// are made of, the textures its materials name, and the titles on the local kits' screens.
//
// The engine knows none of these names; the game installs its table once at start, before the window
// opens. Headless runs never read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/input.h"

namespace engine {

class Animator;

namespace presentation {

// A pose is the game's number for it; the engine only hands it back to the game's `poseAngles`. Two
// are the engine's own: what a figure does when no row of the pose table holds.
using Pose = int;
constexpr Pose kStill = 0;   // an animator stopped, or none
constexpr Pose kMoving = 1;  // an animator playing

// A posed figure's joint angles in degrees. Swing is forward-positive (toward +z); spread raises a limb
// sideways away from the body; bends are always positive. [0] is the figure's right side, [1] its left.
struct JointAngles {
    float lean = 0.0f;       // torso forward
    float bodyPitch = 0.0f;  // whole body about its soles: + forward, - backward
    float bodyRoll = 0.0f;   // whole body about its soles: + over to its right, - to its left
    float bodyTurn = 0.0f;   // whole body about the vertical: + turns its front toward its right
    float lift = 0.0f;       // root height offset, in figure units
    float chestRoll = 0.0f;  // torso over to its side at the waist, + to its right
    float hipSwing[2] = {0, 0};
    float hipSpread[2] = {0, 0};  // legs out sideways, as shoulderSpread
    float knee[2] = {0, 0};
    float shoulderSwing[2] = {0, 0};
    float shoulderSpread[2] = {8, 8};
    float elbow[2] = {15, 15};
    float headPitch = 0.0f;
    // False while the body turns every way (lying, rolling): the renderer then builds the face and the
    // back's marks whichever way the eye looks.
    bool upright = true;
};

// One row of the pose table. The pose shows when the animator plays the state `name`, or when:
//  Flag:    its bool parameter `name` is set;
//  Amount:  its float parameter `name` is above zero;
//  Stopped: its playback speed is 0.
// Rows are tried in order and the first that holds wins; when none holds the figure runs (or
// stands, at speed 0). Parameters come first in a game whose controllers have no transitions.
struct PoseRule {
    enum class Signal { Flag, Amount, Stopped };
    std::string name;
    Signal signal = Signal::Flag;
    Pose pose = kMoving;
};
Pose choosePose(const std::vector<PoseRule>& rules, const Animator* animator);

// Interleaved stereo 16-bit samples at kSampleRate.
constexpr int kSampleRate = 44100;
struct Clip {
    std::vector<std::int16_t> samples;
    double seconds() const { return static_cast<double>(samples.size()) / 2.0 / kSampleRate; }
};

// RGBA pixels, rows from v = 0.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Titles of the local games service's achievement screen. A real service shows the titles
// registered with it; the local one knows an identifier by name or by its slot (its place in the
// configured list of achievements).
struct AchievementTitles {
    std::vector<std::pair<std::string, std::string>> byName;  // identifier, title
    std::vector<std::string> bySlot;
    // The titles in the player's language, when the game has them: by identifier and by slot. An empty
    // answer (or none) keeps the title above.
    std::function<std::string(std::string_view id)> translatedByName;
    std::function<std::string(std::size_t slot)> translatedBySlot;
    // An identifier in neither: "Achievement N", N its 1-based place on the screen.
    std::string titleFor(std::string_view id, const std::vector<std::string>& slotIds, std::size_t position) const;
};

// The lines of the local kits' screens. "{0}" and "{1}" stand for the numbers or the name put in.
enum class KitLine {
    AchievementsTitle,  // "Achievements"
    NoAchievements,     // "No achievements yet"
    Unlocked,           // "{0} of {1} unlocked"
    LeaderboardTitle,   // "Leaderboard"
    TopScores,          // "Top scores"
    SignedInAs,         // "Top scores — signed in as {0}"
    NoScores,           // "No scores yet: be the first on the board"
    RewardIn,           // "Reward in {0}…"
    RewardEarned,       // "Reward earned"
    ClosesIn,           // "Closes in {0}…"
    VideoTitle,         // the rewarded video's title (the table's rewardedVideoTitle)
    BreakTitle,         // the interstitial's title (the table's interstitialTitle)
};

// A key and the place on the screen it taps when it goes down (a pad's button that stands for the key
// taps there too).
struct KeyTap {
    input::Key key;
    float x = 0.5f, y = 0.5f;
};

// A shape of a picture the game paints on a kit's screen: a box in fractions of the picture (from its
// bottom-left corner), its corners rounded by a share of the picture's height.
struct PictureShape {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    float radius = 0.0f;
};

struct Table;
// A kit screen's line in the game's words for it, else in English; `first` and `second` fill "{0}", "{1}".
std::string kitLine(const Table& table, KitLine line, std::string_view first = {}, std::string_view second = {});

struct Table {
    std::string windowTitle;
    std::vector<PoseRule> poses;
    // The joints of pose `pose`, `poseTime` animated seconds after it began and `cycleTime` animated
    // seconds into the figure's stride. Empty: every figure stands with the angles' defaults.
    std::function<JointAngles(Pose pose, float poseTime, float cycleTime)> poseAngles;
    // Keys that also tap the screen, at a place given in fractions of its width and height from the
    // top-left (a game played by taps on places of the screen plays by keys too).
    std::vector<KeyTap> keyTaps;
    // Made once when the audio device opens, in this order.
    std::vector<std::pair<std::string, std::function<Clip()>>> clips;
    // Painted when the renderer starts (so the first frames never stall on them).
    std::vector<std::pair<std::string, std::function<Texture()>>> textures;
    // The video's picture `seconds` into it, back to front (kept still with less motion asked for). Empty:
    // a plain field with a disc bouncing over it.
    std::function<void(float seconds, bool reducedMotion, std::vector<PictureShape>& shapes)> videoPicture;
    std::string rewardedVideoTitle = "Sponsored video";
    std::string interstitialTitle = "Sponsored break";
    AchievementTitles achievements;
    // The kits' screens' lines in the player's language; an empty answer (or none) leaves the English.
    std::function<std::string(KitLine)> kitLines;
    // Whether the player asked for less motion: the kits' screens then only fade, nothing on them
    // travels. Empty reads no.
    std::function<bool()> reducedMotion;
};

// Replaces the table in use (empty until the game installs one).
void install(Table table);
const Table& current();

}  // namespace presentation
}  // namespace engine
