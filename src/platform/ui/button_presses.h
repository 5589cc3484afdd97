// Touches on the interface, taken alike by a window and by a headless run: a touch that comes down on a
// button presses it (the game never sees that touch), and its lift over the same button clicks it.
//
// A button takes a press only from a touch that began after it appeared on screen, so that a touch
// meant for one screen never presses a button of the next. A screen that a click brings up first
// settles for a moment: a second tap of the same hurried finger lands on nothing.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_layout.h"

namespace engine {

class ButtonPresses {
public:
    // How long the buttons that came after a click take no press.
    static constexpr double kSettleSeconds = 0.3;

    // True when the touch of `pointer`, begun at `began` (on the clock of the layout's noteShown), came
    // down on a button of the layout; it presses the button unless the button appeared after the touch
    // began, or came with the last click and is still settling.
    bool down(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom,
              double began = std::numeric_limits<double>::infinity());
    // True when the touch of `pointer` was pressing a button; that button is clicked when the lift is over it
    // and `mayClick` (nothing lies over the interface).
    bool up(const ui_layout::Layout& layout, std::int64_t pointer, Vec2 fromBottom, bool mayClick = true,
            double at = 0.0);
    // The button pressed now, if any.
    Button* pressed() const { return pressed_.get(); }

private:
    Ref<Button> pressed_;
    std::int64_t pointer_ = -1;
    double lastClick_ = -std::numeric_limits<double>::infinity();
};

}  // namespace engine
