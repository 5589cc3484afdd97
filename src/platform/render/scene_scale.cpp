// The scene scale's decisions: down as far as a slow frame's pixels ask, up a step at a time.
#include "platform/render/scene_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SceneScale::pin(float scale) {
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < kSteps.size(); ++i)
        if (std::abs(kSteps[i] - scale) < std::abs(kSteps[nearest] - scale)) nearest = i;
    changeTo(nearest);
    pinned_ = true;
}

void SceneScale::adapt() {
    pinned_ = false;
    changeTo(step_);
}

double SceneScale::median() const {
    std::array<double, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    return sorted[kWindow / 2];
}

void SceneScale::changeTo(std::size_t step) {
    step_ = step;
    count_ = 0;
    keptUp_ = 0;
}

float SceneScale::frameDrawn(double seconds) {
    if (pinned_ || !(seconds > 0.0) || seconds >= 0.5) return scale();
    recent_[next_] = seconds;
    next_ = (next_ + 1) % kWindow;
    if (sinceUp_ < kTrial) ++sinceUp_;
    if (count_ < kWindow) ++count_;
    if (count_ < kWindow) return scale();

    const double frame = median();
    const std::size_t lowest = kSteps.size() - 1;
    if (frame > kSlowerThan * kBudgetSeconds) {
        if (step_ == lowest) return scale();
        // A frame's cost goes with its pixels, the square of the scale: the scale that would fit the budget.
        const double fits = scale() * std::sqrt(kBudgetSeconds / frame);
        std::size_t step = step_ + 1;
        while (step < lowest && kSteps[step] > fits) ++step;
        // Up too soon: the next try waits longer.
        if (sinceUp_ < kTrial) wait_ = std::min(2 * wait_, kLongestWait);
        changeTo(step);
        return scale();
    }
    keptUp_ = frame <= kKeepingUp * kBudgetSeconds ? keptUp_ + 1 : 0;
    if (step_ == 0) return scale();
    const double larger = kSteps[step_ - 1] / scale();
    if (frame * larger * larger <= kRoomAt * kBudgetSeconds || keptUp_ >= wait_) {
        changeTo(step_ - 1);
        sinceUp_ = 0;
    }
    return scale();
}

}  // namespace engine
