// Clock state advanced by the frame loop.
#include "platform/core/time.h"

#include <algorithm>
#include <utility>

namespace engine::time {

namespace {
// The clock of the world that runs now; a second world's is parked beside it (swapParked).
Parked live;
float& scale = live.scale;
float& frameDelta = live.frameDelta;
float& unscaledDelta = live.unscaledDelta;
float& realDelta = live.realDelta;
double& givenFrameSeconds = live.frameSeconds;
bool& inFixedStep = live.inFixedStep;
double& clock = live.clock;
double& accumulator = live.accumulator;
std::int64_t& frames = live.frames;
std::int64_t& steps = live.steps;
double& hold = live.hold;
// Frame times like 1/60 s do not add up exactly to multiples of 0.02 s in binary.
constexpr double kStepTolerance = 1e-9;
constexpr double kStepSeconds = 0.02;
// A hold asked for in single precision (0.1f is a little over 0.1) still ends on the frame it should.
constexpr double kHoldTolerance = 1e-6;
}  // namespace

float deltaTime() { return inFixedStep ? kFixedStep : frameDelta; }
float unscaledDeltaTime() { return unscaledDelta; }
float realDeltaTime() { return realDelta; }
float fixedDeltaTime() { return kFixedStep; }
float timeScale() { return scale; }
void setTimeScale(float s) { scale = std::max(0.0f, s); }
double time() { return clock; }
std::int64_t frameCount() { return frames; }
std::int64_t fixedStepCount() { return steps; }

void holdFor(double seconds) { hold = std::max(hold, seconds); }
double heldFor() { return hold; }
void endHold() { hold = 0.0; }

ClockState clockState() { return {clock, accumulator}; }

void setClockState(const ClockState& state) {
    clock = state.clock;
    accumulator = state.accumulator;
}

double frameSeconds() { return givenFrameSeconds; }

void swapParked(Parked& p) { std::swap(live, p); }

namespace loop {

void reset() {
    scale = 1.0f;
    frameDelta = unscaledDelta = realDelta = 0.0f;
    givenFrameSeconds = 0.0;
    inFixedStep = false;
    clock = accumulator = 0.0;
    frames = steps = 0;
    hold = 0.0;
}

float beginFrame(double frameSeconds, bool worldPaused) {
    realDelta = static_cast<float>(std::clamp(frameSeconds, 0.0, kMaxFrameTime));
    const double clamped = worldPaused ? 0.0 : std::clamp(frameSeconds, 0.0, kMaxFrameTime);
    unscaledDelta = static_cast<float>(clamped);
    givenFrameSeconds = clamped;
    double scaled = clamped * scale;
    if (hold > 0.0 && clamped > 0.0) {
        scaled = 0.0;
        hold -= clamped;
        if (hold < kHoldTolerance) hold = 0.0;
    }
    frameDelta = static_cast<float>(scaled);
    accumulator += scaled;
    clock += scaled;
    return frameDelta;
}

bool takeFixedStep() { return accumulator + kStepTolerance >= kStepSeconds; }

void enterFixedStep() { inFixedStep = true; }

void leaveFixedStep() {
    inFixedStep = false;
    accumulator -= kStepSeconds;
    if (accumulator < 0.0) accumulator = 0.0;
    ++steps;
}

void forgiveOwedSteps() { accumulator = 0.0; }

void endFrame() { ++frames; }

}  // namespace loop
}  // namespace engine::time
