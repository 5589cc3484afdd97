// The null presentation backend of headless runs: no window, no drawing, and every frame as long as
// the run says.
//
// Feature checklist of the presentation backends:
//   [ ] window, resize, fullscreen      (the SDL2/OpenGL backend: [x])
//   [ ] pointer, keys and pads as input (scripts queue input instead)
//   [ ] focus loss as a pause           (scripts pause and resume instead)
//   [ ] 3D scene, UI, kits' screens, inspector
//   [ ] screenshots                     (refused, with a log line)
//   [x] frame time                      (fixed: the run's --dt)
//   [ ] GPU time
//   [ ] sound                           (sources go to the null audio backend)
#pragma once

#include "platform/render/backend.h"

namespace engine {

class NullWindow final : public Backend {
public:
    explicit NullWindow(double frameSeconds) : frameSeconds_(frameSeconds) {}

    using Backend::pollEvents;
    bool pollEvents(World&, double) override { return true; }
    void render(World&) override {}
    void present() override {}
    bool saveScreenshot(const std::filesystem::path& file) override;
    // The clock moves on by a frame's time at each frame, as the frames say it does.
    double frameSeconds() override {
        clock_ += frameSeconds_;
        return frameSeconds_;
    }
    double clockSeconds() override { return clock_; }

private:
    double frameSeconds_;
    double clock_ = 0.0;
};

}  // namespace engine
