// A press on a button and the click at its lift.
#include "platform/ui/button_presses.h"

namespace engine {

bool ButtonPresses::down(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom, double began) {
    Button* button = ui_layout::buttonAt(layout, fromBottom);
    if (!button) return false;
    // A touch on a button that is not to be pressed yet is still the interface's: the game does not get it.
    const double since = ui_layout::shownSince(layout, button);
    if (since > began) return true;
    if (since >= lastClick_ && began - lastClick_ < kSettleSeconds) return true;
    pressed_ = button;
    pointer_ = pointer;
    return true;
}

bool ButtonPresses::up(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom, bool mayClick,
                       double at) {
    Button* pressed = pressed_.get();
    if (!pressed || pointer_ != pointer) return false;
    pressed_ = nullptr;
    pointer_ = -1;
    // A click is a press and a release on the same button.
    if (mayClick && ui_layout::buttonAt(layout, fromBottom) == pressed) {
        lastClick_ = at;
        pressed->click();
    }
    return true;
}

}  // namespace engine
