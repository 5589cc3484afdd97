// The local kits' own screens drawn over the game: the ad on screen, and the games service's
// achievements and leaderboard. While one is open the pointer and the keys are its own.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"
#include "platform/window/ui_renderer.h"

namespace engine {

namespace kit_overlay {

enum class Screen { None, RewardedVideo, Interstitial, Achievements, Leaderboard };

// What the kits have open now. An ad covers everything, so it wins over the games service's screens.
Screen openScreen();

// Where a screen's parts go on a screen of `screenPixels`, in pixels from the bottom-left (as the UI
// layout counts them). The ad fills the screen; the games service's panel leaves a margin of the game.
struct Frame {
    ui_layout::PixelRect panel;
    ui_layout::PixelRect close;
    ui_layout::PixelRect title;
    ui_layout::PixelRect subtitle;
    ui_layout::PixelRect body;
    float unit = 1.0f;  // pixels per unit of a 720-pixel short side
};
Frame frameFor(Screen screen, Vec2 screenPixels);

// Colours that a screenshot can be checked against.
inline const Color kVideoBackdrop{0.05f, 0.06f, 0.09f, 1.0f};
inline const Color kPanel{0.11f, 0.16f, 0.30f, 1.0f};
inline const Color kCloseButton{0.86f, 0.26f, 0.24f, 1.0f};

}  // namespace kit_overlay

class KitOverlay {
public:
    bool isOpen() const { return kit_overlay::openScreen() != kit_overlay::Screen::None; }

    // A pointer going down at a pixel (from the bottom-left): true when the overlay takes it, which it
    // does for every pointer while a screen is open, so that nothing reaches the game underneath.
    bool pointerDown(Vec2 pixel, Vec2 screenPixels, std::int64_t pointer);
    // True when the pointer's press was the overlay's; a press and a release on × close the screen.
    bool pointerUp(Vec2 pixel, Vec2 screenPixels, std::int64_t pointer);
    // A key going down while a screen is open is the overlay's: the back key closes the screen, the
    // others are held back from the game. True when taken.
    bool takeKeyDown(input::Key key);
    // True when the key's going down was taken, so that its going up is not the game's either.
    bool takeKeyUp(input::Key key);
    // Through the kit's own close: an ad closed before its end earns no reward.
    void closeOpenScreen();

    // `mouse` in pixels from the bottom-left, negative when the pointer is not over the window.
    void draw(UiRenderer& ui, Vec2 screenPixels, Vec2 mouse);

private:
    // The open screen's own clock, from the frame it was first drawn: what moves on it follows this.
    kit_overlay::Screen drawn_ = kit_overlay::Screen::None;
    std::int64_t drawnFrame_ = -2;
    double seconds_ = 0.0;
    bool reducedMotion_ = false;
    struct Press {
        std::int64_t pointer;
        bool onClose;
    };
    std::vector<Press> presses_;
    std::array<bool, static_cast<std::size_t>(input::Key::Count)> takenKeys_{};
};

}  // namespace engine
