// Game time: frame time, the 0.02 s fixed step, the time scale and the scaled clock.
#pragma once

#include <cstdint>

namespace engine::time {

constexpr float kFixedStep = 0.02f;
constexpr double kMaxFrameTime = 1.0 / 3.0;
// A frame never runs more fixed steps than this (a frame's 1/3 s at the fastest time scale needs far
// fewer); time owed beyond them, from any cause, is forgiven rather than stalling the loop.
constexpr int kMostStepsPerFrame = 64;

// Scaled time of the current frame; inside a fixed step it reads the fixed step.
float deltaTime();
// Real time of the current frame, clamped, before the time scale.
float unscaledDeltaTime();
// Real time of the current frame, clamped, even while the world is paused: for what still moves on a
// paused screen (its panel breathing). Nothing of the game's state may depend on it.
float realDeltaTime();
float fixedDeltaTime();
float timeScale();
void setTimeScale(float scale);
// Scaled seconds since the application started.
double time();
// The scaled and unscaled time of the frames since the last drawn one, this frame's included: what a
// drawing moves its own clocks by (poses, particles, the sky) when the frames before it were not drawn.
float deltaTimeSinceDrawn();
float unscaledDeltaTimeSinceDrawn();

// A hit-stop: for the next `seconds` of real frame time the world stands still (no game time, no fixed
// steps, no animation) while the time scale keeps its value, so nothing that sets or restores the time
// scale meanwhile is undone when the hold ends. A longer hold asked for during one extends it; loading a
// scene ends it.
void holdFor(double seconds);
// Real seconds of the hold still to come; 0 when the world is not held.
double heldFor();
void endHold();
std::int64_t frameCount();
std::int64_t fixedStepCount();

// The scaled clock and the part of a fixed step it has gathered: a recorded run starts its replay from
// the moment it started at, so that its steps fall in the same frames and its clock reads the same.
struct ClockState {
    double clock = 0.0;
    double accumulator = 0.0;
};
ClockState clockState();
void setClockState(const ClockState& state);

// The real length of the current frame as the loop was given it (clamped, unscaled, in full precision).
double frameSeconds();

// Everything the clock of one world holds (platform/core/world_state.h).
struct Clock {
    float scale = 1.0f;
    float frameDelta = 0.0f;
    float unscaledDelta = 0.0f;
    float realDelta = 0.0f;
    float sinceDrawn = 0.0f;
    float unscaledSinceDrawn = 0.0f;
    double frameSeconds = 0.0;
    bool inFixedStep = false;
    double clock = 0.0;
    double accumulator = 0.0;
    std::int64_t frames = 0;
    std::int64_t steps = 0;
    double hold = 0.0;  // a hit-stop is its world's own
};

// The frame loop's side of the clock.
namespace loop {
void reset();
// Starts a frame with the real frame time; returns the scaled delta time of the frame. A paused world
// gets no game time at all; only realDeltaTime() then reads the frame's length.
float beginFrame(double frameSeconds, bool worldPaused = false);
// Adds the frame's scaled time to the accumulator; true while another fixed step is due.
bool takeFixedStep();
void enterFixedStep();
void leaveFixedStep();
// The frame has run its most fixed steps: what the accumulator still owes is dropped.
void forgiveOwedSteps();
void endFrame();
// A backend has drawn the frame: the time since the last drawn one starts again.
void markDrawn();
}  // namespace loop

}  // namespace engine::time
