// The kits' screens as the window sees them: which one is open, where its parts go, and the pointer
// and keys it takes from the game while it is open.
#include "platform/window/kit_overlay.h"

#include <algorithm>

#include "platform/kits/ads_kit.h"
#include "platform/kits/games_kit.h"

namespace engine {

namespace kit_overlay {

Screen openScreen() {
    switch (kits::ads().screen().kind) {
        case kits::AdScreen::Kind::RewardedVideo: return Screen::RewardedVideo;
        case kits::AdScreen::Kind::Interstitial: return Screen::Interstitial;
        case kits::AdScreen::Kind::None: break;
    }
    switch (kits::games().openScreen()) {
        case kits::GamesScreen::Achievements: return Screen::Achievements;
        case kits::GamesScreen::Leaderboard: return Screen::Leaderboard;
        case kits::GamesScreen::None: break;
    }
    return Screen::None;
}

Frame frameFor(Screen screen, Vec2 screenPixels) {
    Frame f;
    const float w = screenPixels.x, h = screenPixels.y;
    // Sizes follow the short side, so a phone held upright reads like a landscape window.
    const float u = std::max(std::min(w, h), 1.0f) / 720.0f;
    f.unit = u;
    if (screen == Screen::None) return f;

    if (screen == Screen::RewardedVideo || screen == Screen::Interstitial) {
        const float margin = 24.0f * u, button = 60.0f * u;
        f.panel = {Vec2(0.0f), Vec2(w, h)};
        f.close = {Vec2(w - margin - button, h - margin - button), Vec2(button)};
        f.title = {Vec2(margin + button, h - margin - button), Vec2(w - 2.0f * (margin + button), button)};
        const float bottom = 128.0f * u;
        f.body = {Vec2(48.0f * u, bottom), Vec2(w - 96.0f * u, f.title.position.y - 16.0f * u - bottom)};
        f.subtitle = {Vec2(margin, margin), Vec2(w - 2.0f * margin, bottom - 2.0f * margin)};
        return f;
    }

    const float margin = 24.0f * u, button = 56.0f * u, inset = 16.0f * u;
    const Vec2 size(std::min(w - 2.0f * margin, 1160.0f * u), h - 2.0f * margin);
    f.panel = {(screenPixels - size) * 0.5f, size};
    const Vec2 top(f.panel.position.x, f.panel.position.y + size.y);
    f.close = {Vec2(top.x + size.x - inset - button, top.y - inset - button), Vec2(button)};
    // As wide on the left of the title as × takes on the right, so that the title sits in the middle.
    f.title = {Vec2(top.x + inset + button, top.y - inset - button), Vec2(size.x - 2.0f * (inset + button), button)};
    f.subtitle = {Vec2(f.title.position.x, f.title.position.y - 32.0f * u), Vec2(f.title.size.x, 30.0f * u)};
    const float bodyBottom = f.panel.position.y + 24.0f * u;
    f.body = {Vec2(top.x + 24.0f * u, bodyBottom),
              Vec2(size.x - 48.0f * u, f.subtitle.position.y - 16.0f * u - bodyBottom)};
    return f;
}

}  // namespace kit_overlay

bool KitOverlay::pointerDown(Vec2 pixel, Vec2 screenPixels, std::int64_t pointer) {
    const kit_overlay::Screen screen = kit_overlay::openScreen();
    if (screen == kit_overlay::Screen::None) return false;
    std::erase_if(presses_, [pointer](const Press& p) { return p.pointer == pointer; });
    presses_.push_back({pointer, kit_overlay::frameFor(screen, screenPixels).close.contains(pixel)});
    return true;
}

bool KitOverlay::pointerUp(Vec2 pixel, Vec2 screenPixels, std::int64_t pointer) {
    const auto press =
        std::find_if(presses_.begin(), presses_.end(), [pointer](const Press& p) { return p.pointer == pointer; });
    if (press == presses_.end()) return false;
    const bool beganOnClose = press->onClose;
    presses_.erase(press);
    // The screen may have closed on its own since the press (an ad that ran out): then nothing more.
    const kit_overlay::Screen screen = kit_overlay::openScreen();
    if (beganOnClose && screen != kit_overlay::Screen::None &&
        kit_overlay::frameFor(screen, screenPixels).close.contains(pixel))
        closeOpenScreen();
    return true;
}

bool KitOverlay::takeKeyDown(input::Key key) {
    if (!isOpen()) return false;
    takenKeys_[static_cast<std::size_t>(key)] = true;
    if (key == input::Key::Escape) closeOpenScreen();
    return true;
}

bool KitOverlay::takeKeyUp(input::Key key) {
    bool& taken = takenKeys_[static_cast<std::size_t>(key)];
    if (!taken) return false;
    taken = false;
    return true;
}

void KitOverlay::closeOpenScreen() {
    switch (kit_overlay::openScreen()) {
        case kit_overlay::Screen::RewardedVideo:
        case kit_overlay::Screen::Interstitial: kits::ads().closeScreen(); break;
        case kit_overlay::Screen::Achievements:
        case kit_overlay::Screen::Leaderboard: kits::games().closeScreen(); break;
        case kit_overlay::Screen::None: break;
    }
}

}  // namespace engine
