// The runner pair's formation on lanes as taps change it, for code that plans or follows taps without
// moving the runners (the autopilot, the ghost); the runner pair's own moves give the same lanes.
#pragma once

namespace zintaro::formation {

// Lane indexes of the two runners: 0 left, 1 middle, 2 right; the left one never right of the other.
struct Lanes {
    int left = 0;
    int right = 2;
};

// The lanes after a tap on the left half (side < 0) or the right half (side > 0); 0 changes nothing.
Lanes afterTap(Lanes lanes, int side);

// The x of a lane's centre across the pitch; lanes outside 0..2 are held at the nearest one.
float laneX(int lane);

// The runners' glide towards their lane, per frame (their velDesplazamiento).
inline constexpr float kGlideRate = 10.0f;

}  // namespace zintaro::formation
