// A player made of code: reads the lanes, the obstacles, their distances and speeds, and taps to dodge.
#pragma once

#include <array>
#include <vector>

#include "platform/engine.h"

namespace zintaro {

class ControladorJuego;

class Autopilot : public engine::ComponentOf<Autopilot> {
public:
    static constexpr const char* kTypeName = "Autopilot";
    // The finger of the autopilot's taps, so that a show run can tell them from the player's.
    static constexpr int kFinger = 88;

    // At the game-over screen, play again after this many frames (0: stay on the screen).
    int framesBeforePlayAgain = 120;
    // Off: the autopilot only rides along (a replay of its run brings the taps itself).
    bool driving = true;
    // What the autopilot decided last: -1 left tap, 1 right tap, 0 none; and taps so far.
    int lastDecision = 0;
    int taps = 0;

    // One obstacle as the planner sees it: where it is across and along the pitch, its speed and size.
    struct Obstacle {
        float x = 0.0f, z = 0.0f, speed = 0.0f, halfWidth = 0.5f, halfDepth = 0.5f;
    };
    // The runners as the planner sees them: their lanes (the targets of their glides) and where they are.
    struct Pair {
        int laneLeft = 0, laneRight = 2;
        float xLeft = -1.5f, xRight = 1.5f;
    };
    // Up to two taps, each in a frame from now (0: queued in this frame) toward a side; -1 frame: none.
    struct Plan {
        int firstFrame = -1, firstSide = 0;
        int secondFrame = -1, secondSide = 0;
        int sideAt(int frame) const;
        int tapCount() const;
        // The same plan seen one frame later: a tap of this frame is done.
        Plan oneFrameOn() const;
    };
    // The safest plan for this pair among these obstacles, of every plan of up to two taps.
    static Plan search(const Pair& pair, const std::vector<Obstacle>& obstacles);
    // The tap that plan makes now: -1 left, 1 right, 0 none.
    static int decide(const Pair& pair, const std::vector<Obstacle>& obstacles);
    // The plan still clears every obstacle over the frames looked ahead, with room to spare.
    static bool stillSafe(const Pair& pair, const std::vector<Obstacle>& obstacles, const Plan& plan);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    // No listed fields: a replay of an autopilot run carries a silent autopilot, and the state it checks
    // must not tell the two apart.

private:
    ControladorJuego* game() const;
    void tap(int side);
    std::int64_t lastTapFrame_ = -10;
    int gameOverFrames_ = 0;
    std::vector<Obstacle> seen_;
    Plan plan_;
};

}  // namespace zintaro
