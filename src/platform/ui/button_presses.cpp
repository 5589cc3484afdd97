// A press on a button and the click at its lift.
#include "platform/ui/button_presses.h"

namespace engine {

bool ButtonPresses::down(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom) {
    Button* button = ui_layout::buttonAt(layout, fromBottom);
    if (!button) return false;
    pressed_ = button;
    pointer_ = pointer;
    return true;
}

bool ButtonPresses::up(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom, bool mayClick) {
    Button* pressed = pressed_.get();
    if (!pressed || pointer_ != pointer) return false;
    pressed_ = nullptr;
    pointer_ = -1;
    // A click is a press and a release on the same button.
    if (mayClick && ui_layout::buttonAt(layout, fromBottom) == pressed) pressed->click();
    return true;
}

}  // namespace engine
