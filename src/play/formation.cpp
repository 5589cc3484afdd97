// The formation rules on lanes: closed up on the side of the tap, or spread again from the other side.
#include "play/formation.h"

#include <algorithm>
#include <cstddef>

#include "common/datos_partida.h"

namespace zintaro::formation {

Lanes afterTap(Lanes lanes, int side) {
    if (side < 0) {
        if (lanes.left == 0 && lanes.right == 1) return lanes;
        if (lanes.left == 1)
            lanes.left = 0;
        else
            lanes.right = 1;
    } else if (side > 0) {
        if (lanes.left == 1 && lanes.right == 2) return lanes;
        if (lanes.right == 1)
            lanes.right = 2;
        else
            lanes.left = 1;
    }
    return lanes;
}

float laneX(int lane) { return DatosPartida::carriles[static_cast<std::size_t>(std::clamp(lane, 0, 2))]; }

}  // namespace zintaro::formation
