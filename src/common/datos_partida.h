// The lane table shared by the runners and the defender spawners.
#pragma once

#include <array>

namespace zintaro {

struct DatosPartida {
    // x of the three lanes across the pitch: left, middle, right. Built once, never changed.
    static const std::array<float, 3> carriles;
};

}  // namespace zintaro
