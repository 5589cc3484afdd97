// The keys that play the game in a window: the left arrow and A tap the left half of the screen, the
// right arrow and D the right half, as the runners' input reader reads a finger (a pad's d-pad and
// shoulder buttons stand for the arrows).
#pragma once

#include <vector>

#include "platform/render/presentation.h"

namespace zintaro {

inline std::vector<engine::presentation::KeyTap> keyTaps() {
    using engine::input::Key;
    constexpr float kLeftHalf = 0.25f, kRightHalf = 0.75f, kMiddle = 0.5f;
    return {
        {Key::Left, kLeftHalf, kMiddle},
        {Key::A, kLeftHalf, kMiddle},
        {Key::Right, kRightHalf, kMiddle},
        {Key::D, kRightHalf, kMiddle},
    };
}

}  // namespace zintaro
