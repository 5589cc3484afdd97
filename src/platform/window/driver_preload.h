// The GL driver loaded beside SDL's start: a thread opens a display connection of its own and asks GLX
// for a visual, which makes GLX load the display's GL driver (for a software GL, its compiler too) and
// set up its screen, the greater part of a first window's making. SDL's window then finds the driver
// loaded. X11 only; where there is no X display the thread finds none and nothing changes.
#pragma once

#include <memory>
#include <thread>

struct _XDisplay;

namespace engine {

class DriverPreload {
public:
    // Starts the thread when an X display is named (DISPLAY); null otherwise.
    static std::unique_ptr<DriverPreload> start();
    // Waits for the thread and closes its connection; the driver stays loaded for SDL's.
    ~DriverPreload();
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
    DriverPreload() = default;
    void load();

    _XDisplay* display_ = nullptr;
    std::thread thread_;
};

}  // namespace engine
