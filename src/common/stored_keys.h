// Every key the game keeps in the stored settings, with its type and the value it reads before any write.
#pragma once

#include <array>
#include <string_view>

namespace zintaro::keys {

enum class KeyType { Integer, Text };

struct StoredKey {
    std::string_view name;
    KeyType type;
    // What a read gives before the key was ever written (0 or the empty text).
    int defaultInt;
    std::string_view defaultText;
};

// Best distance of a single run, in metres.
inline constexpr std::string_view kRecord = "record";
// The window as the last launch left it: its size in points and whether it filled the screen.
inline constexpr std::string_view kWindowWidth = "windowWidth";
inline constexpr std::string_view kWindowHeight = "windowHeight";
inline constexpr std::string_view kFullscreen = "fullscreen";
// The language the player chose in the settings, by its English name; empty: as the system.
inline constexpr std::string_view kLanguage = "language";
// The music's and the effects' volumes in percent; never written: 100.
inline constexpr std::string_view kMusicVolume = "musicVolume";
inline constexpr std::string_view kEffectsVolume = "effectsVolume";
// Sum of the distances of all finished runs.
inline constexpr std::string_view kMetrosTotales = "metrosTotales";
// Distance of the most recent run that ended.
inline constexpr std::string_view kAnterior = "anterior";
// 1 once the current run has been added to the total.
inline constexpr std::string_view kAlreadyAddedMeters = "AlreadyAddedMeters";
// 1 while a continued run waits for the next run scene.
inline constexpr std::string_view kContinuar = "continuar";
// 1 when the run scene is entered by starting play from the character selector.
inline constexpr std::string_view kDirectPlay = "DirectPlay";
// How many short runs have sent the player to the tutorial.
inline constexpr std::string_view kTutorial = "tutorial";
// The state the home scene opens in.
inline constexpr std::string_view kHomeState = "HomeState";
// The scene the back controls return to.
inline constexpr std::string_view kLastScene = "LastScene";
// Roster ids of the two chosen characters.
inline constexpr std::string_view kSelCharIdLeft = "selCharIdLeft";
inline constexpr std::string_view kSelCharIdRight = "selCharIdRight";
// 1 once the home menu's opening animation has played in this launch.
inline constexpr std::string_view kAnimacionInicio = "Animacion_inicio";
// Nothing writes it, so it always reads 0.
inline constexpr std::string_view kSonido = "sonido";

inline constexpr std::array<StoredKey, 13> kAll = {{
    {kRecord, KeyType::Integer, 0, ""},
    {kMetrosTotales, KeyType::Integer, 0, ""},
    {kAnterior, KeyType::Integer, 0, ""},
    {kAlreadyAddedMeters, KeyType::Integer, 0, ""},
    {kContinuar, KeyType::Integer, 0, ""},
    {kDirectPlay, KeyType::Integer, 0, ""},
    {kTutorial, KeyType::Integer, 0, ""},
    {kHomeState, KeyType::Integer, 0, ""},
    {kLastScene, KeyType::Text, 0, ""},
    {kSelCharIdLeft, KeyType::Integer, 0, ""},
    {kSelCharIdRight, KeyType::Integer, 0, ""},
    {kAnimacionInicio, KeyType::Integer, 0, ""},
    {kSonido, KeyType::Integer, 0, ""},
}};

// The player's options from the main menu's settings panel (1 = on; all start off).
// Reduced motion: no camera shake, no speed lines, no camera sway.
inline constexpr std::string_view kReducedMotion = "reducedMotion";
// Obstacles and hints in colours that stay apart for every kind of colour blindness.
inline constexpr std::string_view kColourBlindSafe = "colourBlindSafe";
// Every finger that comes down counts as a tap, not only the first of the list.
inline constexpr std::string_view kTwoThumbs = "twoThumbs";
// 1 hides the ghost of the best run (it shows while the key was never written).
inline constexpr std::string_view kGhostOff = "ghostOff";
// 1: the player switched the online service off; nothing at all is sent to it.
inline constexpr std::string_view kOnlineOff = "onlineOff";
// 1: no buzz on a fall (it buzzes while the key was never written, unless reduced motion is on).
inline constexpr std::string_view kVibrationOff = "vibrationOff";
// 1: the player has read the first launch's note of what the online service is sent (nothing is sent before).
inline constexpr std::string_view kOnlineNotice = "onlineNotice";
// 1: the display name was asked for once (given or not); the online board does not ask again.
inline constexpr std::string_view kOnlineNameAsked = "onlineNameAsked";

}  // namespace zintaro::keys
