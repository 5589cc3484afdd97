// Touches on the interface, taken alike by a window and by a headless run: a touch that comes down on a
// button presses it (the game never sees that touch), and its lift over the same button clicks it.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"

namespace engine {

class ButtonPresses {
public:
    // True when the touch of `pointer` came down on a button of the layout, which it now presses.
    bool down(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom);
    // True when the touch of `pointer` was pressing a button; that button is clicked when the lift is over it
    // and `mayClick` (nothing lies over the interface).
    bool up(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom, bool mayClick = true);
    // The button pressed now, if any.
    Button* pressed() const { return pressed_.get(); }

private:
    Ref<Button> pressed_;
    std::int64_t pointer_ = -1;
};

}  // namespace engine
