// Clock state advanced by the frame loop.
#include "platform/time.h"

#include <algorithm>
#include <utility>

namespace engine::time {

namespace {
float scale = 1.0f;
float frameDelta = 0.0f;
float unscaledDelta = 0.0f;
// Same clamped value as unscaledDelta, kept before narrowing to float.
double givenFrameSeconds = 0.0;
bool inFixedStep = false;
double clock = 0.0;
// Scaled seconds not yet used up by fixed steps; the remainder carries over to later frames.
double accumulator = 0.0;
std::int64_t frames = 0;
std::int64_t steps = 0;
// Frame times like 1/60 s do not add up exactly to multiples of 0.02 s in binary.
constexpr double kStepTolerance = 1e-9;
constexpr double kStepSeconds = 0.02;
}  // namespace

float deltaTime() { return inFixedStep ? kFixedStep : frameDelta; }
float unscaledDeltaTime() { return unscaledDelta; }
float fixedDeltaTime() { return kFixedStep; }
float timeScale() { return scale; }
// A negative scale becomes 0, which stops clock and accumulator while unscaledDelta keeps running.
void setTimeScale(float s) { scale = std::max(0.0f, s); }
double time() { return clock; }
std::int64_t frameCount() { return frames; }
std::int64_t fixedStepCount() { return steps; }

ClockState clockState() { return {clock, accumulator}; }

// Scale, frame deltas and both counters keep their present values.
void setClockState(const ClockState& state) {
    clock = state.clock;
    accumulator = state.accumulator;
}

double frameSeconds() { return givenFrameSeconds; }

// Being an exchange, a second call with the same p undoes the first. State added above must be
// swapped here too, or it leaks between the two clocks.
void swapParked(Parked& p) {
    std::swap(scale, p.scale);
    std::swap(frameDelta, p.frameDelta);
    std::swap(unscaledDelta, p.unscaledDelta);
    std::swap(givenFrameSeconds, p.frameSeconds);
    std::swap(inFixedStep, p.inFixedStep);
    std::swap(clock, p.clock);
    std::swap(accumulator, p.accumulator);
    std::swap(frames, p.frames);
    std::swap(steps, p.steps);
}

namespace loop {

void reset() {
    scale = 1.0f;
    frameDelta = unscaledDelta = 0.0f;
    givenFrameSeconds = 0.0;
    inFixedStep = false;
    clock = accumulator = 0.0;
    frames = steps = 0;
}

float beginFrame(double frameSeconds) {
    // Clamping comes before scaling, so a long stall adds at most kMaxFrameTime * scale to the
    // accumulator.
    const double clamped = std::clamp(frameSeconds, 0.0, kMaxFrameTime);
    unscaledDelta = static_cast<float>(clamped);
    givenFrameSeconds = clamped;
    const double scaled = clamped * scale;
    frameDelta = static_cast<float>(scaled);
    accumulator += scaled;
    clock += scaled;
    return frameDelta;
}

// Changes nothing itself: only leaveFixedStep uses up time, so a loop on this must call it each
// round. A scaled 0.05 s from empty gives two steps and leaves 0.01.
bool takeFixedStep() { return accumulator + kStepTolerance >= kStepSeconds; }

void enterFixedStep() { inFixedStep = true; }

void leaveFixedStep() {
    inFixedStep = false;
    accumulator -= kStepSeconds;
    // The tolerance can admit a step up to 1e-9 s early, leaving a tiny negative remainder.
    if (accumulator < 0.0) accumulator = 0.0;
    ++steps;
}

void endFrame() {
    ++frames;
}

}  // namespace loop
}  // namespace engine::time
