// Game time: frame time, the 0.02 s fixed step, the time scale and the scaled clock.
#pragma once

#include <cstdint>

namespace engine::time {

constexpr float kFixedStep = 0.02f;
constexpr double kMaxFrameTime = 1.0 / 3.0;

// Scaled time of the current frame; inside a fixed step it reads the fixed step.
float deltaTime();
// Real time of the current frame, clamped, before the time scale.
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void setTimeScale(float scale);
// Scaled seconds since the application started.
double time();
std::int64_t frameCount();
std::int64_t fixedStepCount();

// The frame loop's side of the clock.
namespace loop {
void reset();
// Starts a frame with the real frame time; returns the scaled delta time of the frame.
float beginFrame(double frameSeconds);
// Adds the frame's scaled time to the accumulator; true while another fixed step is due.
bool takeFixedStep();
void enterFixedStep();
void leaveFixedStep();
void endFrame();
}  // namespace loop

}  // namespace engine::time
