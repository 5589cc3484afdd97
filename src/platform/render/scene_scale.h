// The 3D scene's drawing scale: a share of the screen's pixels (one half to all of them), lowered when
// drawn frames come slower than their budget and raised again once they keep up, with hysteresis so that
// it does not flap. Drawing only: the world's frames never see it.
#pragma once

#include <array>
#include <cstddef>

namespace engine {

class SceneScale {
public:
    // The scales it steps through, from the full screen down.
    static constexpr std::array<float, 5> kSteps = {1.0f, 0.875f, 0.75f, 0.625f, 0.5f};
    // A drawn frame's budget: 60 a second.
    static constexpr double kBudgetSeconds = 1.0 / 60.0;

    // Adapts from scale 1; pin() holds it.
    SceneScale() = default;
    // Holds the scale at the step nearest `scale` (one half to 1) whatever the frames take; adapt() lets go.
    void pin(float scale);
    void adapt();
    bool pinned() const { return pinned_; }

    // The real seconds since the drawn frame before; returns the scale for the next one. Intervals of
    // half a second or more (a scene's load, a hidden window) say nothing of the drawing and are left out.
    float frameDrawn(double seconds);
    float scale() const { return kSteps[step_]; }

    // A decision looks at the median of the last kWindow drawn frames, and only once kWindow frames have
    // been drawn at the scale in use. Down when that median is over kSlowerThan budgets, by as many steps
    // as its pixels ask (a frame's cost taken as its pixels'), at least one.
    static constexpr std::size_t kWindow = 15;
    static constexpr double kSlowerThan = 1.2;
    // Up one step when the frames kept up (median within kKeepingUp budgets) for the wait, which starts at
    // kFirstWait frames; a step up that had to come down again within kTrial frames doubles the wait (up
    // to kLongestWait): at a frame rate held by the display's refresh, a step up is the only test of
    // whether there is room. Without such a cap, a median that leaves room even at the next step's pixels
    // (kRoomAt budgets) steps up without the wait.
    static constexpr double kKeepingUp = 1.1;
    static constexpr double kRoomAt = 0.75;
    static constexpr int kFirstWait = 120;
    static constexpr int kLongestWait = 1920;
    static constexpr int kTrial = 120;

private:
    double median() const;
    void changeTo(std::size_t step);

    std::array<double, kWindow> recent_{};
    std::size_t count_ = 0, next_ = 0;  // frames in recent_ since the last change; where the next goes
    std::size_t step_ = 0;
    bool pinned_ = false;
    int keptUp_ = 0;         // drawn frames in a row that kept up, at this scale
    int wait_ = kFirstWait;  // frames of keeping up before a step up
    int sinceUp_ = kTrial;   // drawn frames since the last step up
};

}  // namespace engine
