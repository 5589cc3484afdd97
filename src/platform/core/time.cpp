// Clock state advanced by the frame loop.
#include "platform/core/time.h"

#include <algorithm>
#include <utility>

#include "platform/core/world_state.h"

namespace engine::time {

namespace {
// The clock of the world that runs on this thread now.
Clock& live() { return WorldState::current().clock; }
// Frame times like 1/60 s do not add up exactly to multiples of 0.02 s in binary.
constexpr double kStepTolerance = 1e-9;
constexpr double kStepSeconds = 0.02;
// A hold asked for in single precision (0.1f is a little over 0.1) still ends on the frame it should.
constexpr double kHoldTolerance = 1e-6;
}  // namespace

float deltaTime() { return live().inFixedStep ? kFixedStep : live().frameDelta; }
float unscaledDeltaTime() { return live().unscaledDelta; }
float realDeltaTime() { return live().realDelta; }
float fixedDeltaTime() { return kFixedStep; }
float timeScale() { return live().scale; }
void setTimeScale(float s) { live().scale = std::max(0.0f, s); }
double time() { return live().clock; }
float deltaTimeSinceDrawn() { return live().sinceDrawn; }
float unscaledDeltaTimeSinceDrawn() { return live().unscaledSinceDrawn; }
std::int64_t frameCount() { return live().frames; }
std::int64_t fixedStepCount() { return live().steps; }

void holdFor(double seconds) { live().hold = std::max(live().hold, seconds); }
double heldFor() { return live().hold; }
void endHold() { live().hold = 0.0; }

ClockState clockState() { return {live().clock, live().accumulator}; }

void setClockState(const ClockState& state) {
    live().clock = state.clock;
    live().accumulator = state.accumulator;
}

double frameSeconds() { return live().frameSeconds; }

namespace loop {

void reset() {
    live().scale = 1.0f;
    live().frameDelta = live().unscaledDelta = live().realDelta = 0.0f;
    live().frameSeconds = 0.0;
    live().inFixedStep = false;
    live().clock = live().accumulator = 0.0;
    live().frames = live().steps = 0;
    live().hold = 0.0;
    live().sinceDrawn = live().unscaledSinceDrawn = 0.0f;
}

void markDrawn() { live().sinceDrawn = live().unscaledSinceDrawn = 0.0f; }

float beginFrame(double frameSeconds, bool worldPaused) {
    live().realDelta = static_cast<float>(std::clamp(frameSeconds, 0.0, kMaxFrameTime));
    const double clamped = worldPaused ? 0.0 : std::clamp(frameSeconds, 0.0, kMaxFrameTime);
    live().unscaledDelta = static_cast<float>(clamped);
    live().frameSeconds = clamped;
    double scaled = clamped * live().scale;
    if (live().hold > 0.0 && clamped > 0.0) {
        scaled = 0.0;
        live().hold -= clamped;
        if (live().hold < kHoldTolerance) live().hold = 0.0;
    }
    live().frameDelta = static_cast<float>(scaled);
    // As a single frame's, at most a third of a second (a world drawn again after a long while away).
    live().sinceDrawn = std::min(live().sinceDrawn + live().frameDelta, static_cast<float>(kMaxFrameTime));
    live().unscaledSinceDrawn =
        std::min(live().unscaledSinceDrawn + live().unscaledDelta, static_cast<float>(kMaxFrameTime));
    live().accumulator += scaled;
    live().clock += scaled;
    return live().frameDelta;
}

bool takeFixedStep() { return live().accumulator + kStepTolerance >= kStepSeconds; }

void enterFixedStep() { live().inFixedStep = true; }

void leaveFixedStep() {
    live().inFixedStep = false;
    live().accumulator -= kStepSeconds;
    if (live().accumulator < 0.0) live().accumulator = 0.0;
    ++live().steps;
}

void forgiveOwedSteps() { live().accumulator = 0.0; }

void endFrame() { ++live().frames; }

}  // namespace loop
}  // namespace engine::time
