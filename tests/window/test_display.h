// A private X display for windowed tests: Xvfb started on a free display number, stopped at the end.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/window/window_backend.h"

namespace window_test {

class TestDisplay {
public:
    // Starts Xvfb and points DISPLAY at it; started() is false when Xvfb is not installed or fails.
    explicit TestDisplay(const std::string& screen = "1280x720x24");
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& reason() const { return reason_; }

private:
    pid_t pid_ = -1;
    std::string reason_;
};

// A window of the given size on the test display, without vsync or audio, that draws `world` at its
// rendering step; null when it cannot open. Its frames are kept for screenshots unless told otherwise.
std::unique_ptr<engine::WindowBackend> openTestWindow(engine::World& world, int width, int height,
                                                      bool keepLastFrame = true);

// The path of a program installed on this machine, or empty.
std::string findOnPath(const std::string& program);

}  // namespace window_test
